#pragma once
// The listing of a whole drive, as "dir X:\*.* /S /B" printed it: one line per file and per
// directory, the full DOS path from the drive letter (E:\GAMES\DOOM.ZIP), CR LF, code page
// 437. Each directory's entries sorted by their upper-cased names, all entries of a
// directory before the contents of its subdirectories (in that same order). Hidden names
// (starting with '.') are left out; symbolic links are listed, never followed.
//
// A CD can be made by anyone, so the walk is bounded whatever the drive holds: it goes
// iteratively, one open directory a level (so no path is spelled out from the root, however
// long), enters each directory at most once (a further entry leading to a directory
// already entered is listed, not entered again), and lists no line deeper than
// `treeListingDepth` names or longer than `treeListingLine` characters. A folder left out
// so, and a subdirectory that cannot be read, make the listing incomplete; it is still
// written, and the result says how many folders are missing and names the first. However
// wide a directory, the walk's memory stays within the bounds of TreeListingMemory.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "dos/drive.h"

namespace dos {

inline constexpr std::size_t treeListingDepth = 64;    // names below the drive letter
inline constexpr std::size_t treeListingLine = 4096;   // characters, CR LF not counted

struct TreeListingResult {
    std::uint64_t lines = 0;
    // Folders whose contents are missing from the listing (unreadable, too deep, or holding
    // names too long for a line), and the first of them as a DOS path, "E:\GAMES\QUAKE".
    std::uint64_t unreadableFolders = 0;
    std::string firstUnreadable;
    bool operator==(const TreeListingResult&) const = default;
};

// What the walk holds at most of the entries of directories, however wide they are: those of
// one directory it sorts at once (a wider one is sorted part by part), and on
// each level of the current path the subdirectories still to be entered there (so many at
// the root, half as many a level down, down to a thirty-second).
struct TreeListingMemory {
    std::size_t sortedAtOnce = 8 << 20;
    std::size_t subdirectoriesAtRoot = 1 << 20;
    // Where the sorted parts of a wider directory go, in a temporary file without a name, so
    // that the directory is read once (the program directory); empty: it is read once a part.
    std::filesystem::path partsDirectory;
};

// Writes the listing to a temporary file renamed to `listingFile` only when complete.
// Throws dos::Error (no listing file is left behind) when the root cannot be read or
// anything else fails.
TreeListingResult writeTreeListing(const Drive& drive, char letter, const std::filesystem::path& listingFile,
                                   const TreeListingMemory& memory = {});

// What is kept beside the listing sees each entry as its line is written. The lines of a wide
// directory that arrives in order are written while it is read; should it turn out not to be
// in order, they are taken back (and written again in order).
class ListedEntrySink {
public:
    virtual ~ListedEntrySink() = default;
    virtual void add(const WalkEntry& entry) = 0;
    // Notes the place after the entries added so far.
    virtual void mark() = 0;
    // Takes back every entry added since mark().
    virtual void backToMark() = 0;
};

// The same lines written to `out`, a new file which the caller commits; `listed` (where
// given) sees every entry as its line is written. Throws dos::Error.
TreeListingResult listTree(const Drive& drive, char letter, Writer& out, ListedEntrySink* listed,
                           const TreeListingMemory& memory = {});

// The drive letter (upper case) a listing line starts with ("E:\GAMES" gives 'E'); 0 for a
// line that is no listing line. A listing's own drive is the one of its first line; lines
// naming another drive were never written by the listing and are passed over.
char listingLineDrive(std::string_view line);
// The drive of a listing file: that of its first line; 0 for an empty listing or one whose
// first line is no listing line. `name` is its DOS name for messages. Throws dos::Error.
char listingDrive(const std::filesystem::path& listingFile, const std::string& name);

}  // namespace dos
