#pragma once
// The DOS file services on DOS paths ("E:\GAMES\DOOM.ZIP", "\X", "X"): '\' and '/' both
// separate, ".." never leaves the drive's root, each component matches case-blind (exact
// spelling first); relative paths go against the current drive's root. The current drive
// starts as C:.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/disk_space.h"
#include "dos/drive.h"
#include "dos/drives.h"
#include "dos/io.h"
#include "dos/path.h"

namespace dos {

struct Location {
    char letter = 'C';
    std::shared_ptr<Drive> drive;
    DrivePath path;       // existing components in their spelling on the drive
    bool exists = false;  // the whole path names an existing entry
};

class Dos {
public:
    explicit Dos(Drives drives, const DiskSpace& space = reportedSpace());

    Drives& drives() { return drives_; }
    const Drives& drives() const { return drives_; }

    char currentDrive() const { return current_; }
    void setCurrentDrive(char letter);

    // Null when the drive is unmapped or not ready, or the text is no DOS path.
    std::optional<Location> resolve(std::string_view dosPath) const;

    // Find-first on a DOS path pattern ("E:\*.*", "E:\dsinfo\dskat.txt"): the matching
    // entries of the pattern's directory; empty when nothing matches or the drive is not ready.
    std::vector<Entry> findFirst(std::string_view dosPattern) const;
    // Whether find-first would find anything; stops at the first match, and keeps no copy of
    // the directory's entries however wide it is.
    bool exists(std::string_view dosPattern) const;

    bool driveReady(char letter) const;
    std::uint64_t freeBytes(char letter) const;
    std::uint64_t totalBytes(char letter) const;

    // Throw dos::Error (with the DOS name) when the operation fails.
    std::unique_ptr<Reader> openRead(std::string_view dosPath) const;
    std::unique_ptr<Writer> create(std::string_view dosPath);  // replaces, keeps the spelling
    void makeDirectory(std::string_view dosPath);                // one level
    void remove(std::string_view dosPath);

private:
    std::optional<Location> locate(const DosPath& path) const;
    // The location, or dos::Error for a drive that is not ready or a text that is no path.
    Location locateOrThrow(std::string_view dosPath, const std::string& operation) const;

    DriveSpace spaceOf(char letter) const;
    // The existing directory a find-first pattern looks in, and the pattern's last part.
    struct PatternPlace {
        Location directory;
        std::string pattern;
    };
    std::optional<PatternPlace> placeOf(std::string_view dosPattern) const;

    Drives drives_;
    const DiskSpace* space_;
    char current_ = 'C';
};

}  // namespace dos
