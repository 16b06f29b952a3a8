// Versions before the portable marker kept their files beside the executable, so the
// archives of `./run` lay in the build tree. On the first start with the user's data
// directory (no archive there yet) they move there, so that deleting the build tree loses
// nothing. Only the program's own files move, each only where the data directory has no
// file of its name, and only regular files: a link stays where it is.

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "dos/cp437.h"
#include "dos/errors.h"
#include "dos/io.h"
#include "dos/name_chars.h"
#include "frame/program_directory.h"
#include "frame/program_files.h"

namespace fs = std::filesystem;

namespace frame {

namespace {

// The lock file of those versions: while one of them runs there, nothing is moved.
constexpr const char* kFormerLockFile = ".cdarchiv-lock";

class FormerRunExcluded {
public:
    explicit FormerRunExcluded(const fs::path& dir) {
        fd_ = ::open((dir / kFormerLockFile).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) running_ = errno == EWOULDBLOCK;
    }
    ~FormerRunExcluded() {
        if (fd_ >= 0) ::close(fd_);
    }
    FormerRunExcluded(const FormerRunExcluded&) = delete;
    FormerRunExcluded& operator=(const FormerRunExcluded&) = delete;
    bool formerRunGoesOn() const { return running_; }

private:
    int fd_ = -1;
    bool running_ = false;
};

// A slot name that can name files: 1 to 8 DOS name characters.
bool namesArchiveFiles(std::string_view slotName) {
    const std::string name = dos::trimRight(slotName);
    if (name.empty() || name.size() > 8) return false;
    for (char ch : name)
        if (!dos::isDosNameChar(static_cast<unsigned char>(ch))) return false;
    return true;
}

// The archives' files first and the name files last: a move cut short leaves the data
// directory without a name file, so the next start moves the rest.
std::vector<std::string> programFileNames(const fs::path& dir) {
    std::vector<std::string> names;
    for (int slot = 1; slot <= files::kSlots; ++slot) {
        const std::string slotName = files::readSlotName(dir, slot);
        if (!namesArchiveFiles(slotName)) continue;
        const std::string listing = files::listing(slotName);
        names.insert(names.end(), {listing, files::filterFile(listing), files::catalogue(listing)});
    }
    for (std::string_view config : {files::kCdromCfg, files::kZielCfg, files::kArchivNr, files::kAktuellCfg, files::kDriveTable})
        names.emplace_back(config);
    for (int slot = 1; slot <= files::kSlots; ++slot) names.push_back(files::nameFile(slot));
    return names;
}

bool isRegularFile(const fs::path& file) {
    struct stat st;
    return ::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Across file systems: a copy put in place whole, then the original deleted.
void copyThenRemove(const fs::path& source, const fs::path& target, const std::string& name) {
    const auto reader = dos::openHostFile(source, name);
    const auto writer = dos::createHostFile(target, name);
    char block[64 * 1024];
    while (const std::size_t got = reader->read(block, sizeof block)) writer->write(block, got);
    writer->commit();
    if (::unlink(source.c_str()) != 0) dos::throwSystemError(dos::op::remove(), name, errno);
}

// False when the target exists: then the source stays.
bool moveFile(const fs::path& source, const fs::path& target) {
    const std::string name = dos::utf8ToCp437(source.filename().string());
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
    const int error = errno;
    if (error == EEXIST) return false;
    if (error == EXDEV || error == EINVAL) {  // EINVAL: a file system without RENAME_NOREPLACE
        if (fs::exists(fs::symlink_status(target))) return false;
        if (error == EINVAL && ::rename(source.c_str(), target.c_str()) == 0) return true;
        copyThenRemove(source, target, name);
        return true;
    }
    dos::throwSystemError(dos::op::rename(), name, error);
}

}  // namespace

int moveFormerProgramFiles(const ProgramPlaces& places) {
    const fs::path& from = places.formerDirectory;
    std::error_code error;
    if (from.empty() || fs::equivalent(from, places.directory, error)) return 0;
    if (!files::anyNameFile(from) || files::anyNameFile(places.directory)) return 0;
    const FormerRunExcluded formerRun(from);
    if (formerRun.formerRunGoesOn()) return 0;
    int moved = 0;
    for (const std::string& name : programFileNames(from)) {
        if (!files::exists(from, name)) continue;
        const fs::path source = files::path(from, name);
        if (isRegularFile(source) && moveFile(source, places.directory / source.filename())) ++moved;
    }
    return moved;
}

}  // namespace frame
