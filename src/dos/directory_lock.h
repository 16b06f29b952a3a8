#pragma once
// One full-screen run per program directory: an advisory lock on a file there, which the
// kernel drops when the process ends, however it ends (a kill -9 included).

#include <filesystem>

namespace dos {

class DirectoryLock {
public:
    // Throws std::runtime_error, with a UTF-8 text naming the directory, when another run
    // holds the lock. A directory in which the lock file cannot be made (read-only) is run
    // without the lock: nothing can be written there by either run.
    explicit DirectoryLock(const std::filesystem::path& dir);
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace dos
