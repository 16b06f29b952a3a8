#include "dos/host_file_move.h"

#include <fcntl.h>
#include <stdio.h>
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

void copyThenRemove(const fs::path& source, const fs::path& target, const std::string& name) {
    const auto reader = openHostFile(source, name);
    const auto writer = createHostFile(target, name);
    char block[64 * 1024];
    while (const std::size_t got = reader->read(block, sizeof block)) writer->write(block, got);
    writer->commit();
    if (::unlink(source.c_str()) != 0) throwSystemError(op::remove(), name, errno);
}

}  // namespace

bool isHostRegularFile(const fs::path& file) {
    struct stat st;
    return ::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool moveHostFileNoReplace(const fs::path& source, const fs::path& target) {
    const std::string name = utf8ToCp437(source.filename().string());
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
    const int error = errno;
    if (error == EEXIST) return false;
    if (error == EXDEV || error == EINVAL) {  // EINVAL: a file system without RENAME_NOREPLACE
        if (fs::exists(fs::symlink_status(target))) return false;
        if (error == EINVAL && ::rename(source.c_str(), target.c_str()) == 0) return true;
        copyThenRemove(source, target, name);
        return true;
    }
    throwSystemError(op::rename(), name, error);
}

HostFileLockProbe::HostFileLockProbe(const fs::path& file) {
    fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) heldByOther_ = errno == EWOULDBLOCK;
}

HostFileLockProbe::~HostFileLockProbe() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace dos
