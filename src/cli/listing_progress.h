#pragma once
// A drive that counts the entries a walk over it reads, for the progress shown while a disc
// is listed: it stands in front of the real drive and hands everything else on.

#include <cstdint>
#include <functional>
#include <memory>

#include "dos/drive.h"

namespace cli {

// Told the number of entries read so far, after each directory.
using EntryCount = std::function<void(std::uint64_t entries)>;

class CountingDrive : public dos::Drive {
public:
    CountingDrive(const dos::Drive& drive, EntryCount onCount) : drive_(drive), onCount_(std::move(onCount)) {}

    bool ready() const override { return drive_.ready(); }
    bool readOnly() const override { return true; }
    std::optional<dos::Entry> stat(const dos::DrivePath& path) const override { return drive_.stat(path); }
    std::vector<dos::Entry> list(const dos::DrivePath& dir) const override { return drive_.list(dir); }
    std::vector<dos::Entry> listNames(const dos::DrivePath& dir) const override { return drive_.listNames(dir); }
    std::unique_ptr<dos::OpenDirectory> openDirectory(const dos::DrivePath& dir) const override;
    std::unique_ptr<dos::Reader> openRead(const dos::DrivePath& file) const override { return drive_.openRead(file); }
    std::unique_ptr<dos::Writer> create(const dos::DrivePath& file) override;
    void makeDirectory(const dos::DrivePath& dir) override;
    void remove(const dos::DrivePath& file) override;
    std::uint64_t freeBytes() const override { return 0; }
    std::uint64_t totalBytes() const override { return drive_.totalBytes(); }
    std::string volumeLabel() const override { return drive_.volumeLabel(); }

    // Adds n entries read.
    void count(std::uint64_t n) const;

private:
    const dos::Drive& drive_;
    EntryCount onCount_;
    mutable std::uint64_t entries_ = 0;
};

}  // namespace cli
