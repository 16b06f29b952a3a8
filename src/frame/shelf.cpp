#include "frame/shelf.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <system_error>

#include "dos/cp437.h"
#include "dos/errors.h"
#include "frame/program_files.h"

namespace fs = std::filesystem;

namespace frame::shelf {

namespace {

std::string dosName(const fs::path& path) { return dos::utf8ToCp437(path.string()); }

// The number of a directory name that is exactly a box's label.
std::optional<unsigned> numberOfBoxName(std::string_view name) {
    const std::optional<unsigned> number = numberOf(name);
    if (!number || labelOf(*number) != name) return std::nullopt;
    return number;
}

// The box opened last by the full-screen program: a hidden name, never a box's.
constexpr std::string_view kOpenedBoxNote = ".cdarchiv-kiste";

void makeShelf(const fs::path& shelf) {
    std::error_code error;
    fs::create_directories(shelf, error);
    if (error) dos::throwSystemError(dos::op::create(), dosName(shelf), error.value());
}

// A real directory, never a link to one.
bool isRealDirectory(const fs::path& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string labelOf(unsigned number) {
    std::string label = std::to_string(number);
    return label.size() < 2 ? "0" + label : label;
}

std::optional<unsigned> numberOf(std::string_view label) {
    unsigned number = 0;
    if (label.empty() || label.size() > labelOf(kLastBox).size()) return std::nullopt;
    const auto [end, error] = std::from_chars(label.data(), label.data() + label.size(), number);
    if (error != std::errc() || end != label.data() + label.size() || number == 0 || number > kLastBox) return std::nullopt;
    return number;
}

std::vector<ShelfBox> boxesOf(const fs::path& shelf) {
    DIR* dir = ::opendir(shelf.c_str());
    if (!dir) {
        if (errno == ENOENT) return {};
        dos::throwSystemError(dos::op::read(), dosName(shelf), errno);
    }
    std::vector<ShelfBox> boxes;
    while (const dirent* entry = ::readdir(dir)) {
        const std::optional<unsigned> number = numberOfBoxName(entry->d_name);
        if (number && isRealDirectory(shelf / entry->d_name)) boxes.push_back({*number, entry->d_name, shelf / entry->d_name});
    }
    ::closedir(dir);
    std::sort(boxes.begin(), boxes.end(), [](const ShelfBox& a, const ShelfBox& b) { return a.number < b.number; });
    return boxes;
}

std::optional<ShelfBox> boxOf(const fs::path& shelf, unsigned number) {
    if (number == 0 || number > kLastBox) return std::nullopt;
    const std::string label = labelOf(number);
    if (!isRealDirectory(shelf / label)) return std::nullopt;
    return ShelfBox{number, label, shelf / label};
}

bool isShelf(const fs::path& dir) {
    try {
        return !boxesOf(dir).empty() && !files::anyNameFile(dir);
    } catch (const dos::Error&) {
        return false;  // what cannot be read is refused where it is used
    }
}

std::string shelfIsNoProgramDirectory(const fs::path& dir) {
    const std::vector<ShelfBox> boxes = boxesOf(dir);
    std::string named;
    for (std::size_t i = 0; i < boxes.size() && i < 3; ++i) named += (i ? ", " : "") + boxes[i].label;
    if (boxes.size() > 3) named += ", ... " + boxes.back().label;
    return dir.string() + " ist ein Regal mit den Kisten " + named + ", kein Programmverzeichnis: --shelf " + dir.string() +
           " nimmt das Regal, --dir " + (dir / boxes.front().label).string() + " eine Kiste.";
}

ShelfBox boxToOpen(const fs::path& shelf) {
    try {
        if (files::exists(shelf, kOpenedBoxNote))
            if (const auto number = numberOfBoxName(files::itemRead(shelf, kOpenedBoxNote)))
                if (auto box = boxOf(shelf, *number)) return *box;
    } catch (const dos::Error&) {
        // An unreadable note only forgets the box opened last.
    }
    return {1, labelOf(1), shelf / labelOf(1)};
}

void noteOpenedBox(const fs::path& shelf, const std::string& label) { files::writeLine(shelf, kOpenedBoxNote, label); }

void makeBox(const fs::path& shelf, const std::string& label) {
    makeShelf(shelf);
    const fs::path box = shelf / label;
    if (::mkdir(box.c_str(), 0777) != 0 && errno != EEXIST) dos::throwSystemError(dos::op::create(), dosName(box), errno);
    if (!isRealDirectory(box)) dos::throwSystemError(dos::op::create(), dosName(box), ELOOP);
}

ShelfBox makeNextBox(const fs::path& shelf) {
    makeShelf(shelf);
    const std::vector<ShelfBox> boxes = boxesOf(shelf);
    for (unsigned number = boxes.empty() ? 1 : boxes.back().number + 1; number <= kLastBox; ++number) {
        const ShelfBox box{number, labelOf(number), shelf / labelOf(number)};
        // mkdir never follows a link in the box's place: such a name is passed by.
        if (::mkdir(box.dir.c_str(), 0777) == 0) return box;
        if (errno != EEXIST) dos::throwSystemError(dos::op::create(), dosName(box.dir), errno);
        if (isRealDirectory(box.dir)) return box;  // made at this moment by another run
    }
    throw dos::Error(dos::op::create(), dosName(shelf / labelOf(kLastBox + 1)),
                     dos::cp437("das Regal ist voll, " + labelOf(kLastBox) + " ist die letzte Kiste"));
}

}  // namespace frame::shelf
