#pragma once
// Moving a regular file of this computer into another directory without replacing what is
// there, also across file systems, and asking whether a file's advisory lock is held by
// another process. Host paths; names in errors are code page 437.

#include <filesystem>

namespace dos {

// True for a regular file; a link, even to a regular file, is not one.
bool isHostRegularFile(const std::filesystem::path& file);

// Moves `source` to `target`; false (and `source` stays) when `target` exists. Across file
// systems the file is copied, put in place whole, and then the source is deleted. Throws
// dos::Error when the move fails.
bool moveHostFileNoReplace(const std::filesystem::path& source, const std::filesystem::path& target);

// While this object lives, the file's lock (flock) is held, if nobody else holds it;
// heldByOther() tells whether another process held it when asked. A missing file, or a
// link, is held by nobody.
class HostFileLockProbe {
public:
    explicit HostFileLockProbe(const std::filesystem::path& file);
    ~HostFileLockProbe();
    HostFileLockProbe(const HostFileLockProbe&) = delete;
    HostFileLockProbe& operator=(const HostFileLockProbe&) = delete;
    bool heldByOther() const { return heldByOther_; }

private:
    int fd_ = -1;
    bool heldByOther_ = false;
};

}  // namespace dos
