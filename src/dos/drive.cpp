#include "dos/drive.h"

namespace dos {

namespace {

// A directory of a drive that is walked by paths from its root.
class PathDirectory : public OpenDirectory {
public:
    PathDirectory(const Drive& drive, DrivePath path) : drive_(drive), path_(std::move(path)) {}

    std::vector<Entry> entries() override {
        std::vector<Entry> listed = drive_.listNames(path_);
        names_.clear();
        names_.reserve(listed.size());
        for (const auto& entry : listed) names_.push_back(entry.name);
        return listed;
    }

    std::unique_ptr<OpenDirectory> enter(std::size_t index) override {
        DrivePath child = path_;
        child.push_back(names_.at(index));
        return std::make_unique<PathDirectory>(drive_, std::move(child));
    }

private:
    const Drive& drive_;
    DrivePath path_;
    std::vector<std::string> names_;
};

}  // namespace

std::unique_ptr<OpenDirectory> Drive::openDirectory(const DrivePath& dir) const { return std::make_unique<PathDirectory>(*this, dir); }

}  // namespace dos
