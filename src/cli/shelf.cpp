#include "cli/shelf.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <system_error>

#include "dos/cp437.h"
#include "dos/errors.h"

namespace fs = std::filesystem;

namespace cli {

namespace {

constexpr const char* kShelfVariable = "CDARCHIV_SHELF";

// A box's number from its directory name: digits only.
std::optional<unsigned> boxNumber(std::string_view name) {
    unsigned number = 0;
    if (name.empty() || name.size() > 6) return std::nullopt;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (error != std::errc() || end != name.data() + name.size()) return std::nullopt;
    return number;
}

// Two digits at least: 01 to 99, then 100.
std::string labelOf(unsigned number) {
    std::string label = std::to_string(number);
    return label.size() < 2 ? "0" + label : label;
}

[[noreturn]] void fail(const std::string& operation, const fs::path& where, const std::error_code& error) {
    throw dos::Error(operation, dos::utf8ToCp437(where.string()), dos::reasonFor(error.value()), error.value());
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
    } else if (const char* shelf = std::getenv(kShelfVariable); shelf && *shelf) {
        store.shelf_ = fs::absolute(shelf);
    } else {
        store.directory_ = programDirectory();
    }
    return store;
}

std::vector<Box> Store::boxes() const {
    if (!shelf_) return {{"", directory_}};
    std::error_code error;
    if (!fs::exists(*shelf_, error)) return {};
    std::vector<std::pair<unsigned, std::string>> numbered;
    fs::directory_iterator entries(*shelf_, error);
    if (error) fail(dos::op::read(), *shelf_, error);
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        const auto number = boxNumber(name);
        // A box is a directory of its own, never a link to one elsewhere.
        if (number && entry.is_directory(error) && !entry.is_symlink(error)) numbered.emplace_back(*number, name);
    }
    std::sort(numbered.begin(), numbered.end());
    std::vector<Box> found;
    for (const auto& [number, name] : numbered) found.push_back({labelOf(number), *shelf_ / name});
    return found;
}

Box Store::addBox() const {
    const std::vector<Box> existing = boxes();
    unsigned last = 0;
    if (!existing.empty()) last = *boxNumber(existing.back().label);
    const std::string label = labelOf(last + 1);
    const fs::path dir = *shelf_ / label;
    std::error_code error;
    fs::create_directories(dir, error);
    if (error) fail(dos::op::create(), dir, error);
    return {label, dir};
}

std::optional<Box> Store::box(std::string_view label) const {
    const auto wanted = boxNumber(label);
    if (!wanted) return std::nullopt;
    for (const Box& box : boxes())
        if (boxNumber(box.label) == wanted) return box;
    return std::nullopt;
}

}  // namespace cli
