#pragma once
// A CD as a read-only drive, read without mounting it: an ISO 9660 image file, a BIN/CUE
// dump (its first track in MODE1/2048, MODE1/2352 or MODE2/2352 form 1), a Nero image, or
// the device of an optical drive (see disc/dump_kinds.h). Names come from Rock Ridge when the
// disc has it, else from Joliet, else the ISO 9660 names without ";1" and a lone trailing
// dot; all as code page 437. Files are read in blocks; a block the dump does not hold is a
// read error. The disc stays open for all reads and is opened again only when the file at
// the path changes (another image put in its place) or the drive's disc is changed: that is
// noticed when the drive is next asked whether it is ready.

#include <filesystem>
#include <string>
#include <memory>
#include <optional>
#include <vector>

#include "dos/drive.h"
#include "dos/image_drive_cache.h"
#include "disc/iso_directory.h"

namespace dos {

class ImageDrive : public Drive {
public:
    explicit ImageDrive(std::filesystem::path image);
    ~ImageDrive() override;

    bool ready() const override;
    bool readOnly() const override { return true; }
    std::optional<Entry> stat(const DrivePath& path) const override;
    std::vector<Entry> list(const DrivePath& dir) const override;  // read record by record
    // A directory not held whole is read record by record.
    void forEachName(const DrivePath& dir, const std::function<bool(const WalkEntry&)>& each) const override;
    // A walk goes from directory to directory by their extents, past the lookup by names.
    std::unique_ptr<OpenDirectory> openDirectory(const DrivePath& dir) const override;
    std::unique_ptr<Reader> openRead(const DrivePath& file) const override;
    // Files opened one after another on the disc open when the series began: each drive path
    // is looked up as spelled, the disc is not asked again whether it is ready.
    std::unique_ptr<FileSeries> openSeries() const override;
    // The regular file a drive path names, looked up as spelled first, then as the DOS
    // services match names; null when there is none. Throws dos::Error.
    std::unique_ptr<Reader> openSpelled(const DrivePath& file) const;
    std::unique_ptr<Writer> create(const DrivePath& file) override;   // throws: read-only
    void makeDirectory(const DrivePath& dir) override;                 // throws: read-only
    void remove(const DrivePath& file) override;                       // throws: read-only
    std::uint64_t freeBytes() const override { return 0; }
    std::uint64_t totalBytes() const override;
    std::string volumeLabel() const override;  // the primary volume descriptor's

    class Volume;  // the open image

    // Which file stands at the image path: another one there is another disc.
    struct FileIdentity {
        std::uint64_t device = 0, inode = 0, size = 0;
        std::int64_t modifiedSeconds = 0, modifiedNanoseconds = 0;
        bool opticalDrive = false;  // its disc changes without the file changing
        bool operator==(const FileIdentity&) const = default;
    };

private:
    // A directory on the path looked up last.
    struct Step {
        std::string name;
        disc::IsoExtent extent;
    };

    std::shared_ptr<Volume> volume(bool lookForChange = false) const;
    std::shared_ptr<Volume> volumeOrThrow(const DrivePath& path) const;
    // The directory the first `names` names of `path` lead to.
    std::optional<disc::IsoExtent> findDirectory(const Volume& volume, const DrivePath& path, std::size_t names) const;
    std::shared_ptr<ImageListing> listing(const Volume& volume, const disc::IsoExtent& extent) const;
    // The entry that name `depth` of `path` spells exactly in the directory at `extent` (the
    // one the names before lead to); a directory only with `directoryOnly`. Throws
    // dos::Error when the directory cannot be read.
    std::optional<disc::IsoEntry> findIn(const Volume& volume, const DrivePath& path, std::size_t depth,
                                         const disc::IsoExtent& extent, bool directoryOnly) const;
    std::optional<disc::IsoEntry> findEntry(const Volume& volume, const DrivePath& path) const;

    std::filesystem::path image_;
    mutable std::shared_ptr<Volume> volume_;
    mutable std::optional<FileIdentity> failed_;  // the file last found to be no readable image
    // The directories from the root down to the one looked up last: the next lookup, mostly
    // of a neighbour, starts where the two paths part.
    mutable std::vector<Step> path_;
    mutable ImageListingCache listings_;
};

}  // namespace dos
