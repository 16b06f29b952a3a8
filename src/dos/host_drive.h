#pragma once
// A directory of this computer as a DOS drive. Drive paths are code page 437 names; each is
// found on the host under its direct UTF-8 form, else under the host name that shows as it
// (see host_names.h).

#include <filesystem>

#include "dos/drive.h"

namespace dos {

class HostDrive : public Drive {
public:
    explicit HostDrive(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }
    // The host path a drive path stands for (missing components taken as given).
    std::filesystem::path hostPath(const DrivePath& path) const;

    bool ready() const override;  // the root is a directory that can be read
    bool readOnly() const override;
    std::optional<Entry> stat(const DrivePath& path) const override;  // name as on the host
    std::vector<Entry> list(const DrivePath& dir) const override;
    std::vector<Entry> listNames(const DrivePath& dir) const override;
    std::unique_ptr<Reader> openRead(const DrivePath& file) const override;
    std::unique_ptr<Writer> create(const DrivePath& file) override;
    void makeDirectory(const DrivePath& dir) override;
    void remove(const DrivePath& file) override;
    std::uint64_t freeBytes() const override;
    std::uint64_t totalBytes() const override;

private:
    std::filesystem::path directPath(const DrivePath& path) const;
    std::vector<Entry> entries(const DrivePath& dir, bool withSizes) const;

    std::filesystem::path root_;
};

}  // namespace dos
