#pragma once
// One DOS drive: a host directory, or (read-only) a CD image. Paths inside a drive are
// lists of exact component names (code page 437) from its root; case-blind resolution of
// DOS paths is done once, above this interface, by dos::Dos.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/entry_date.h"
#include "dos/io.h"

namespace dos {

using DrivePath = std::vector<std::string>;

struct Entry {
    std::string name;        // code page 437, as spelled on the drive
    bool directory = false;
    bool symlink = false;    // listed, never followed into
    std::uint64_t size = 0;
    // Tells directories apart on walks over the drive: two entries of one node are one
    // directory (0 where the drive cannot tell).
    std::uint64_t node = 0;
};

// An entry of a directory as a walk over the tree reads it; its texts stay valid only
// while it is handed over.
struct WalkEntry {
    WalkEntry() = default;
    WalkEntry(std::string_view name, bool directory, bool symlink, std::uint64_t node, std::string_view place,
              std::uint64_t size = 0, EntryDate date = {})
        : name(name), directory(directory), symlink(symlink), node(node), place(place), size(size), date(date) {}

    std::string_view name;   // code page 437, as spelled on the drive
    bool directory = false;
    bool symlink = false;    // listed, never followed into
    std::uint64_t node = 0;  // as in Entry
    // Where the drive finds a subdirectory again without looking its name up (a host name,
    // an extent); empty where the name itself says it.
    std::string_view place;
    // What a listing records beside each entry: the size of a file (0 for a directory or a
    // link) and when it was written, where the drive gives them on the walk.
    std::uint64_t size = 0;
    EntryDate date;
};

// A directory opened for a walk over a whole tree: its entries, read as often as the walk
// needs, then each subdirectory among them opened from it, so that a walk never spells out
// a long path from the root and never needs to hold all entries of a wide directory.
class OpenDirectory {
public:
    virtual ~OpenDirectory() = default;
    // Hands each entry to `each`, "." and ".." left out, in the drive's order; every call
    // reads the directory again from its start. Throws dos::Error.
    virtual void read(const std::function<void(const WalkEntry&)>& each) = 0;
    // The subdirectory an entry of read() named, by its name and place. Throws dos::Error.
    virtual std::unique_ptr<OpenDirectory> enter(std::string_view name, std::string_view place) = 0;
};

// Files opened one after another for reading, as a catalogue build reads those its listing
// names; a drive may keep what it found on the way to one file for the next.
class FileSeries {
public:
    virtual ~FileSeries() = default;
    // The regular file at `file`, its names matched as openRead() matches them; null when it
    // is missing, no regular file, or cannot be opened.
    virtual std::unique_ptr<Reader> open(const DrivePath& file) = 0;
};

class Drive {
public:
    virtual ~Drive() = default;
    virtual bool ready() const = 0;
    virtual bool readOnly() const = 0;
    virtual std::optional<Entry> stat(const DrivePath& path) const = 0;
    // The entries of a directory, "." and ".." left out. Throws dos::Error.
    virtual std::vector<Entry> list(const DrivePath& dir) const = 0;
    // The same entries for walking a whole tree: names and kinds, sizes left 0 where the
    // drive can skip them. Throws dos::Error.
    virtual std::vector<Entry> listNames(const DrivePath& dir) const { return list(dir); }
    // The same names and kinds handed to `each` one at a time until it returns false, so
    // that asking about a wide directory never holds it; by default through listNames().
    // Throws dos::Error.
    virtual void forEachName(const DrivePath& dir, const std::function<bool(const WalkEntry&)>& each) const;
    // A directory for walking the tree below it; by default it goes by paths through
    // forEachName(). Throws dos::Error.
    virtual std::unique_ptr<OpenDirectory> openDirectory(const DrivePath& dir) const;
    virtual std::unique_ptr<Reader> openRead(const DrivePath& file) const = 0;   // throws
    // Files opened one after another; null where each is best found anew from the root (the
    // default).
    virtual std::unique_ptr<FileSeries> openSeries() const { return nullptr; }
    virtual std::unique_ptr<Writer> create(const DrivePath& file) = 0;          // throws
    virtual void makeDirectory(const DrivePath& dir) = 0;                        // throws
    virtual void remove(const DrivePath& file) = 0;                              // throws
    // Removes from a directory the temporary files that writers of ended processes left
    // there (a copy killed half way); never throws. Nothing to do on a read-only drive.
    virtual void removeStaleTemporaries(const DrivePath& dir) { (void)dir; }
    virtual std::uint64_t freeBytes() const = 0;
    virtual std::uint64_t totalBytes() const = 0;
    // The disc's volume label as recorded on it (trailing blanks removed); empty where the
    // drive has none, as a host directory.
    virtual std::string volumeLabel() const { return {}; }
};

// The spelling on `drive` of the entry of `dir` that `name` means: the exact spelling first,
// then the program's upper-casing (the first of several in name order); nothing when there
// is none or `dir` cannot be read. `dir` is given back as it came.
std::optional<std::string> spellingOf(const Drive& drive, DrivePath& dir, const std::string& name);

}  // namespace dos
