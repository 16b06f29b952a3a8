#pragma once
// The files a path listing names, opened one after another for reading, as the catalogue
// build reads every FILES.BBS, DESCRIPT.ION and archive its listing names. Each is found as
// Dos::openRead finds it (regular files only, never through a symbolic link below the
// drive's root), but its drive is asked once whether it is ready, and a drive that can (a
// host directory) keeps the directories on the way to one file open for the next: the files
// of one folder cost no walk from the root.

#include <memory>
#include <string_view>

#include "dos/dos.h"

namespace dos {

class ListedFiles {
public:
    explicit ListedFiles(const Dos& dos) : dos_(dos) {}

    // The file, or null when it is missing, a directory or no regular file, or cannot be
    // opened (another CD in the drive).
    std::unique_ptr<Reader> open(std::string_view dosPath);
    // Whether the path names a directory (asked of a file that could not be opened).
    bool isDirectory(std::string_view dosPath) const;

private:
    const Dos& dos_;
    char letter_ = 0;  // the drive of the files opened so far
    std::shared_ptr<Drive> drive_;  // null when it is not ready
    std::unique_ptr<FileSeries> series_;  // where the drive has one
};

}  // namespace dos
