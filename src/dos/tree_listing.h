#pragma once
// The listing of a whole drive, as "dir X:\*.* /S /B" printed it: one line per file and per
// directory, the full DOS path from the drive letter (E:\GAMES\DOOM.ZIP), CR LF, code page
// 437. Each directory's entries sorted by their upper-cased names, all entries of a
// directory before the contents of its subdirectories (in that same order). Hidden names
// (starting with '.') are left out; symbolic links are listed, never followed; an
// unreadable subdirectory is listed and skipped, and counted. Memory is bounded by the tree's
// depth.

#include <cstdint>
#include <filesystem>
#include <string>

#include "dos/drive.h"

namespace dos {

struct TreeListingResult {
    std::uint64_t lines = 0;
    std::uint64_t unreadableFolders = 0;  // subdirectories that could not be read: listed, not entered
    std::string firstUnreadable;          // the first of them as a DOS path, "E:\GAMES\QUAKE"
    bool operator==(const TreeListingResult&) const = default;
};

// Writes the listing to a temporary file renamed to `listingFile` only when complete.
// Throws dos::Error (no listing file is left behind).
TreeListingResult writeTreeListing(const Drive& drive, char letter, const std::filesystem::path& listingFile);

}  // namespace dos
