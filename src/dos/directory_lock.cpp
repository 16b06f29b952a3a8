#include "dos/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>

#include "dos/errors.h"

namespace dos {

namespace {

// A hidden name: no DOS name, pattern or archive name ever reaches it.
constexpr const char* kLockFile = ".cdarchiv-lock";

bool directoryNotWritable(int error) { return error == EACCES || error == EROFS || error == EPERM; }

}  // namespace

DirectoryLock::DirectoryLock(const std::filesystem::path& dir) {
    const std::string file = (dir / kLockFile).string();
    // Never through a link someone put there, never blocking on a pipe.
    constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    fd_ = ::open(file.c_str(), kFlags | O_CREAT, 0644);
    if (fd_ < 0 && directoryNotWritable(errno)) fd_ = ::open(file.c_str(), kFlags);
    if (fd_ < 0) {
        if (errno == ENOENT || directoryNotWritable(errno)) return;
        throwSystemError(op::create(), kLockFile, errno);
    }
    struct stat st;
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        throwSystemError(op::create(), kLockFile, EISDIR);
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
    const int error = errno;
    ::close(fd_);
    fd_ = -1;
    if (error == EWOULDBLOCK)
        throw std::runtime_error("Im Programmverzeichnis " + dir.string() +
                                 " läuft schon ein cdarchiv; zwei zugleich sind nicht möglich.");
    throwSystemError(op::create(), kLockFile, error);
}

DirectoryLock::~DirectoryLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace dos
