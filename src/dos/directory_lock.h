#pragma once
// One full-screen run per program directory: an advisory lock on the directory itself,
// which the kernel drops when the process ends, however it ends (a kill -9 included).
// There is no lock file that could be deleted under a running program to let a second in.

#include <filesystem>
#include <stdexcept>

namespace dos {

// Another run holds the lock; the text (UTF-8) names the directory.
class DirectoryBusy : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class LastLink { Follow, Refuse };

class DirectoryLock {
public:
    // Throws DirectoryBusy when another run holds the lock, and dos::Error when the
    // directory cannot be opened. With LastLink::Refuse a link in the directory's place is
    // refused (a box of a shelf is a real directory, never a link to one elsewhere).
    explicit DirectoryLock(const std::filesystem::path& dir, LastLink link = LastLink::Follow);
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace dos
