#include "dos/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>

#include "dos/cp437.h"
#include "dos/errors.h"

namespace dos {

DirectoryLock::DirectoryLock(const std::filesystem::path& dir, LastLink link) {
    fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (link == LastLink::Refuse ? O_NOFOLLOW : 0));
    if (fd_ < 0) throwSystemError(op::read(), utf8ToCp437(dir.string()), errno);
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
    const int error = errno;
    ::close(fd_);
    fd_ = -1;
    if (error == EWOULDBLOCK)
        throw DirectoryBusy("Im Programmverzeichnis " + dir.string() +
                                 " läuft schon ein cdarchiv; zwei zugleich sind nicht möglich.");
    throwSystemError(op::read(), utf8ToCp437(dir.string()), error);
}

DirectoryLock::~DirectoryLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace dos
