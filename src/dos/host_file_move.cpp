#include "dos/host_file_move.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "dos/cp437.h"
#include "dos/errors.h"
#include "dos/io.h"

namespace fs = std::filesystem;

namespace dos {

namespace {

void copyHostFile(const fs::path& source, const fs::path& target, const std::string& name) {
    const auto reader = openHostFile(source, name);
    const auto writer = createHostFile(target, name);
    char block[64 * 1024];
    while (const std::size_t got = reader->read(block, sizeof block)) writer->write(block, got);
    writer->commit();
}

// The source under the target's name too: a second link where the file system allows one
// (nothing is copied, and an existing target is never replaced), else a whole copy.
void placeHostFile(const fs::path& source, const fs::path& target) {
    const std::string name = utf8ToCp437(source.filename().string());
    if (::link(source.c_str(), target.c_str()) == 0) return;
    if (errno == EEXIST) throwSystemError(op::create(), name, EEXIST);
    copyHostFile(source, target, name);
}

void removeQuietly(const fs::path& file) { ::unlink(file.c_str()); }

}  // namespace

bool isHostRegularFile(const fs::path& file) {
    struct stat st;
    return ::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool moveHostFilesTogether(const std::vector<HostFileMove>& moves) {
    for (const auto& [source, target] : moves)
        if (fs::exists(fs::symlink_status(target))) return false;
    std::vector<fs::path> placed;
    try {
        for (const auto& [source, target] : moves) {
            placeHostFile(source, target);
            placed.push_back(target);
        }
    } catch (...) {
        for (const fs::path& target : placed) removeQuietly(target);
        throw;
    }
    for (const auto& [source, target] : moves)
        if (::unlink(source.c_str()) != 0) throwSystemError(op::remove(), utf8ToCp437(source.filename().string()), errno);
    return true;
}

HostFileLockProbe::HostFileLockProbe(const fs::path& file) {
    fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) heldByOther_ = errno == EWOULDBLOCK;
}

HostFileLockProbe::~HostFileLockProbe() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace dos
