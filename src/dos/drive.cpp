#include "dos/drive.h"

#include "dos/errors.h"
#include "dos/host_names.h"

namespace dos {

namespace {

// A directory of a drive that is walked by paths from its root.
class PathDirectory : public OpenDirectory {
public:
    PathDirectory(const Drive& drive, DrivePath path) : drive_(drive), path_(std::move(path)) {}

    void read(const std::function<void(const WalkEntry&)>& each) override {
        drive_.forEachName(path_, [&](const WalkEntry& entry) {
            each(entry);
            return true;
        });
    }

    std::unique_ptr<OpenDirectory> enter(std::string_view name, std::string_view) override {
        DrivePath child = path_;
        child.emplace_back(name);
        return std::make_unique<PathDirectory>(drive_, std::move(child));
    }

private:
    const Drive& drive_;
    DrivePath path_;
};

}  // namespace

void Drive::forEachName(const DrivePath& dir, const std::function<bool(const WalkEntry&)>& each) const {
    for (const auto& entry : listNames(dir))
        if (!each({entry.name, entry.directory, entry.symlink, entry.node, {}})) return;
}

std::unique_ptr<OpenDirectory> Drive::openDirectory(const DrivePath& dir) const { return std::make_unique<PathDirectory>(*this, dir); }

std::optional<std::string> spellingOf(const Drive& drive, DrivePath& dir, const std::string& name) {
    dir.push_back(name);
    const auto direct = drive.stat(dir);
    dir.pop_back();
    if (direct && sameName(direct->name, name, true)) return direct->name;
    std::optional<std::string> exact, best;
    try {
        drive.forEachName(dir, [&](const WalkEntry& entry) {
            if (sameName(entry.name, name, false)) {
                exact = entry.name;
                return false;
            }
            if (sameName(entry.name, name, true) && (!best || entry.name < *best)) best = entry.name;
            return true;
        });
    } catch (const Error&) {
        return std::nullopt;
    }
    return exact ? exact : best;
}

}  // namespace dos
