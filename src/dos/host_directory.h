#pragma once
// Reading a host directory entry by entry, "." and ".." left out.

#include <dirent.h>

#include <cerrno>
#include <filesystem>

namespace dos {

class HostDirectory {
public:
    explicit HostDirectory(const std::filesystem::path& dir) : stream_(::opendir(dir.c_str())), openError_(stream_ ? 0 : errno) {}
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
    DIR* stream_;
    int openError_;
};

}  // namespace dos
