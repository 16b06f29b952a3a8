#pragma once
// The drive table laufwerke.cfg: which DOS drive letter is which directory of this computer.
// One line per drive: the letter, a colon, one blank, then an absolute path (UTF-8, the rest
// of the line) or "auto" (the first optical file system, iso9660 or udf, in the mounts
// table at the moment of each access, else the first optical drive's unmounted disc).
// ';' lines and empty lines are ignored; letters are case-blind. A path naming a regular
// file is a CD image (ISO, BIN/CUE sheet or Nero image), one naming a block device an
// optical drive: read-only drives.

#include <cstdint>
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
    // The host path a letter is mapped to; nothing for "auto" or an unmapped letter.
    std::optional<std::filesystem::path> mappedPath(char letter) const;

private:
    std::map<char, std::string> targets_;  // upper-case letter -> path or "auto"
};

class Drives {
public:
    explicit Drives(DriveTable table, std::filesystem::path mountsFile = "/proc/self/mounts");
    // The table of a drive table file (laufwerke.cfg, made by DriveTable::load when it is
    // missing), read again whenever the file changed. Throws dos::Error.
    static Drives fromFile(const std::filesystem::path& tableFile, const std::filesystem::path& home,
                           std::filesystem::path mountsFile = "/proc/self/mounts");

    // The drive behind a letter; null when unmapped, or "auto" with no optical drive.
    std::shared_ptr<Drive> drive(char letter) const;
    const DriveTable& table() const;

    // While set, `disc` is the disc in the letter's drive where that drive is "auto" with
    // no disc present, or not mapped; a drive mapped to a path keeps its mapping. Nothing
    // (std::nullopt) takes the stand-in away.
    void setStandIn(char letter, std::optional<std::filesystem::path> disc);

private:
    // How a file stands: another value is another version of it.
    struct FileState {
        std::uint64_t device = 0, inode = 0, size = 0;
        std::int64_t modified = 0, changed = 0;  // nanoseconds
        bool operator==(const FileState&) const = default;
    };
    // The file the table came from, and how it stood when it was read.
    struct TableFile {
        std::filesystem::path path;
        FileState state;
    };
    static std::optional<FileState> stateOf(const std::filesystem::path& file);

    std::shared_ptr<Drive> driveAt(const std::filesystem::path& where) const;
    std::shared_ptr<Drive> withStandIn(char letter, std::shared_ptr<Drive> mapped) const;
    void rereadTableWhenChanged() const;

    mutable DriveTable table_;
    mutable std::optional<TableFile> tableFile_;
    std::map<char, std::filesystem::path> standIns_;  // by upper-case letter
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
