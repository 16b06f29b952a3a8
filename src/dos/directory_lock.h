#pragma once
// One full-screen run per program directory: an advisory lock on the directory itself,
// which the kernel drops when the process ends, however it ends (a kill -9 included).
// There is no lock file that could be deleted under a running program to let a second in.

#include <filesystem>

namespace dos {

class DirectoryLock {
public:
    // Throws std::runtime_error, with a UTF-8 text naming the directory, when another run
    // holds the lock, and dos::Error when the directory cannot be opened.
    explicit DirectoryLock(const std::filesystem::path& dir);
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace dos
