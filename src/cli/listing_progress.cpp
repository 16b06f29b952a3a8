#include "cli/listing_progress.h"

#include <cerrno>

#include "dos/errors.h"

namespace cli {

namespace {

class CountingDirectory : public dos::OpenDirectory {
public:
    CountingDirectory(std::unique_ptr<dos::OpenDirectory> directory, const CountingDrive& drive)
        : directory_(std::move(directory)), drive_(drive) {}

    // A wide directory is read more than once; its entries count once.
    void read(const std::function<void(const dos::WalkEntry&)>& each) override {
        std::uint64_t entries = 0;
        directory_->read([&](const dos::WalkEntry& entry) {
            ++entries;
            each(entry);
        });
        if (!counted_) drive_.count(entries);
        counted_ = true;
    }
    std::unique_ptr<dos::OpenDirectory> enter(std::string_view name, std::string_view place) override {
        return std::make_unique<CountingDirectory>(directory_->enter(name, place), drive_);
    }

private:
    std::unique_ptr<dos::OpenDirectory> directory_;
    const CountingDrive& drive_;
    bool counted_ = false;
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
