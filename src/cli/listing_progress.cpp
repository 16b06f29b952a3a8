#include "cli/listing_progress.h"

#include <cerrno>

#include "dos/errors.h"

namespace cli {

namespace {

class CountingDirectory : public dos::OpenDirectory {
public:
    CountingDirectory(std::unique_ptr<dos::OpenDirectory> directory, const CountingDrive& drive)
        : directory_(std::move(directory)), drive_(drive) {}

    std::vector<dos::Entry> entries() override {
        std::vector<dos::Entry> found = directory_->entries();
        drive_.count(found.size());
        return found;
    }
    std::unique_ptr<dos::OpenDirectory> enter(std::size_t index) override {
        return std::make_unique<CountingDirectory>(directory_->enter(index), drive_);
    }

private:
    std::unique_ptr<dos::OpenDirectory> directory_;
    const CountingDrive& drive_;
};

// The listing only reads.
[[noreturn]] void refuseWriting() { dos::throwSystemError(dos::op::write(), "CD", EROFS); }

}  // namespace

std::unique_ptr<dos::OpenDirectory> CountingDrive::openDirectory(const dos::DrivePath& dir) const {
    return std::make_unique<CountingDirectory>(drive_.openDirectory(dir), *this);
}

std::unique_ptr<dos::Writer> CountingDrive::create(const dos::DrivePath&) { refuseWriting(); }
void CountingDrive::makeDirectory(const dos::DrivePath&) { refuseWriting(); }
void CountingDrive::remove(const dos::DrivePath&) { refuseWriting(); }

void CountingDrive::count(std::uint64_t n) const {
    entries_ += n;
    onCount_(entries_);
}

}  // namespace cli
