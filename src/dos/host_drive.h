#pragma once
// A directory of this computer as a DOS drive. Drive paths are code page 437 names; each is
// found on the host under its direct UTF-8 form, else under the host name that shows as it
// (see host_names.h). Paths are walked from the root one directory descriptor at a time,
// so no path is too long for the host. Below the root, reading never goes through a
// symbolic link, and only regular files are opened: nothing outside the drive is read.

#include <filesystem>

#include "dos/drive.h"
#include "dos/host_directory.h"
#include "dos/host_read_ahead.h"

namespace dos {

class HostDrive : public Drive {
public:
    // A walk over the tree reads folders ahead of itself within `readAhead`.
    explicit HostDrive(std::filesystem::path root, const ReadAheadLimits& readAhead = {});

    const std::filesystem::path& root() const { return root_; }
    // The host path a drive path stands for when it is written: each component the existing
    // entry whose name shows as it is and matches it case-blind, missing ones taken as given.
    std::filesystem::path hostPath(const DrivePath& path) const;

    bool ready() const override;  // the root is a directory that can be read
    bool readOnly() const override;
    std::optional<Entry> stat(const DrivePath& path) const override;  // name as shown
    std::vector<Entry> list(const DrivePath& dir) const override;
    std::vector<Entry> listNames(const DrivePath& dir) const override;
    void forEachName(const DrivePath& dir, const std::function<bool(const WalkEntry&)>& each) const override;
    std::unique_ptr<OpenDirectory> openDirectory(const DrivePath& dir) const override;
    std::unique_ptr<Reader> openRead(const DrivePath& file) const override;
    // Keeps the directories on the way to one file open for the next.
    std::unique_ptr<FileSeries> openSeries() const override;
    std::unique_ptr<Writer> create(const DrivePath& file) override;
    void makeDirectory(const DrivePath& dir) override;
    void remove(const DrivePath& file) override;
    void removeStaleTemporaries(const DrivePath& dir) override;
    std::uint64_t freeBytes() const override;
    std::uint64_t totalBytes() const override;

private:
    // The directory of the first `depth` components of `path`, walked from the root, one
    // component at a time and never through a symbolic link: a path through a link throws
    // as a missing one does (ENOENT). Throws dos::Error.
    OwnedFd walk(const DrivePath& path, std::size_t depth) const;
    std::vector<Entry> entries(const DrivePath& dir, bool withSizes) const;

    std::filesystem::path root_;
    ReadAheadLimits readAhead_;
};

}  // namespace dos
