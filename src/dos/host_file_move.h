#pragma once
// Moving regular files of this computer into another directory together, without replacing
// what is there, also across file systems, and asking whether a file's advisory lock is held by
// another process. Host paths; names in errors are code page 437.

#include <filesystem>
#include <utility>
#include <vector>

namespace dos {

// True for a regular file; a link, even to a regular file, is not one.
bool isHostRegularFile(const std::filesystem::path& file);

// A file to move: from where, to where.
using HostFileMove = std::pair<std::filesystem::path, std::filesystem::path>;

// Moves every source to its target, all of them or none: false, with nothing moved, when any
// target exists. Each file is put in place whole (a second name on the same file system,
// else a copy) before any source is deleted. Throws dos::Error when a file cannot be put in
// place (a full disc, say); then every target made so far is deleted again and every source
// stays where it was.
bool moveHostFilesTogether(const std::vector<HostFileMove>& moves);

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
