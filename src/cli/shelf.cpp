#include "cli/shelf.h"

#include <cstdlib>
#include <system_error>

#include "cli/messages.h"
#include "frame/shelf.h"

namespace fs = std::filesystem;

namespace cli {

namespace {

constexpr const char* kDirVariable = "CDARCHIV_DIR";
constexpr const char* kShelfVariable = "CDARCHIV_SHELF";

Box boxOf(const frame::shelf::ShelfBox& box) { return {box.label, box.dir}; }

bool onlyReads(Action action) {
    return action == Action::Search || action == Action::Locate || action == Action::Copy || action == Action::Archives;
}

bool isThere(const fs::path& dir) {
    std::error_code error;
    return fs::exists(dir, error);
}

}  // namespace

std::string archiveLabel(const Box& box, std::string_view name) {
    return box.label.empty() ? std::string(name) : box.label + "/" + std::string(name);
}

Store Store::of(const Call& call, const std::function<fs::path()>& programDirectory) {
    Store store;
    if (call.dir) {
        store.directory_ = fs::absolute(*call.dir);
    } else if (call.shelf) {
        store.shelf_ = fs::absolute(*call.shelf);
    } else if (std::getenv(kDirVariable)) {
        store.directory_ = programDirectory();
    } else if (const char* shelf = std::getenv(kShelfVariable); shelf && *shelf) {
        store.shelf_ = fs::absolute(shelf);
    } else {
        store.directory_ = programDirectory();
    }
    if (!store.shelf_ && frame::shelf::isShelf(store.directory_))
        throw WrongCall(frame::shelf::shelfIsNoProgramDirectory(store.directory_));
    const fs::path& given = store.shelf_ ? *store.shelf_ : store.directory_;
    // A directory named in the call is a typo when it is missing; one a variable names may
    // simply hold nothing archived yet.
    if ((call.dir || call.shelf) && onlyReads(call.action) && !isThere(given))
        throw WrongCall((store.shelf_ ? "das Regal " : "das Programmverzeichnis ") + inQuotes(given.string()) + " gibt es nicht.");
    return store;
}

std::vector<Box> Store::boxes() const {
    if (!shelf_) return {{"", directory_}};
    std::vector<Box> boxes;
    for (const frame::shelf::ShelfBox& box : frame::shelf::boxesOf(*shelf_)) boxes.push_back(boxOf(box));
    return boxes;
}

Box Store::addBox() const { return boxOf(frame::shelf::makeNextBox(*shelf_)); }

std::optional<Box> Store::box(std::string_view label) const {
    const auto number = frame::shelf::numberOf(label);
    if (!shelf_ || !number) return std::nullopt;
    if (const auto box = frame::shelf::boxOf(*shelf_, *number)) return boxOf(*box);
    return std::nullopt;
}

}  // namespace cli
