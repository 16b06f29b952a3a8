#pragma once
// The drive table laufwerke.cfg: which DOS drive letter is which directory of this computer.
// One line per drive: the letter, a colon, one blank, then an absolute path (UTF-8, the rest
// of the line) or "auto" (the first optical file system, iso9660 or udf, in the mounts
// table at the moment of each access, else the first optical drive's unmounted disc).
// ';' lines and empty lines are ignored; letters are case-blind. A path naming a regular
// file is a CD image (ISO, BIN/CUE sheet or Nero image), one naming a block device an
// optical drive: read-only drives.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dos/drive.h"
#include "dos/io.h"

namespace dos {

class DriveTable {
public:
    static DriveTable parse(std::string_view text);
    static DriveTable read(Reader& reader);  // throws dos::Error
    // Reads the file; creates it first, with a short German comment and the defaults
    // "C: <home>" and "E: auto", when it is missing. Throws dos::Error.
    static DriveTable load(const std::filesystem::path& file, const std::filesystem::path& home);

    void map(char letter, std::string target);        // target: absolute path or "auto"
    std::optional<std::string> target(char letter) const;

private:
    std::map<char, std::string> targets_;  // upper-case letter -> path or "auto"
};

class Drives {
public:
    explicit Drives(DriveTable table, std::filesystem::path mountsFile = "/proc/self/mounts");

    // The drive behind a letter; null when unmapped, or "auto" with no optical drive.
    std::shared_ptr<Drive> drive(char letter) const;
    const DriveTable& table() const { return table_; }

private:
    DriveTable table_;
    std::filesystem::path mountsFile_;
    // A drive made for a host path, and whether it was made as a disc image.
    struct MadeDrive {
        std::shared_ptr<Drive> drive;
        bool image = false;
    };
    mutable std::map<std::string, MadeDrive> cache_;  // by host path
    mutable std::optional<std::filesystem::path> opticalDrive_;     // found before, looked for again when gone
};

// The mount point of the first iso9660 or udf file system in a mounts table.
std::optional<std::filesystem::path> findOpticalMount(const std::filesystem::path& mountsFile);

}  // namespace dos
