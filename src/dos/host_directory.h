#pragma once
// Host directories: an owned descriptor, and reading a directory entry by entry with "."
// and ".." left out.

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <utility>

#include "disc/owned_fd.h"

namespace dos {

// A file descriptor closed with its owner; -1 for none.
using OwnedFd = disc::OwnedFd;

class HostDirectory {
public:
    explicit HostDirectory(const std::filesystem::path& dir) : stream_(::opendir(dir.c_str())), openError_(stream_ ? 0 : errno) {}
    // The open directory `dirFd` (which stays the caller's), read from its start.
    explicit HostDirectory(int dirFd) {
        const int fd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            openError_ = errno;
            return;
        }
        stream_ = ::fdopendir(fd);
        if (!stream_) {
            openError_ = errno;
            ::close(fd);
        }
    }
    ~HostDirectory() {
        if (stream_) ::closedir(stream_);
    }
    HostDirectory(const HostDirectory&) = delete;
    HostDirectory& operator=(const HostDirectory&) = delete;

    bool isOpen() const { return stream_ != nullptr; }
    int openError() const { return openError_; }  // the errno value when it could not be opened
    int fd() const { return ::dirfd(stream_); }

    // The next entry; null at the end or on a read error (then errno is not 0).
    const dirent* next() {
        for (;;) {
            errno = 0;
            const dirent* entry = ::readdir(stream_);
            if (!entry) return nullptr;
            const char* name = entry->d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
            return entry;
        }
    }

private:
    DIR* stream_ = nullptr;
    int openError_ = 0;
};

}  // namespace dos
