#pragma once
// A shelf: a directory whose sub-directories 01, 02, ... 999999 are boxes, each a program
// directory of eight archives. A box is a real directory of the shelf under exactly the
// name the program gives it: a link, a file or "1" beside "01" is no box, so every box
// the program names ("03/PEGASUS") is one it finds again. The shelf's root is never a
// program directory itself.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace frame::shelf {

inline constexpr unsigned kLastBox = 999999;

struct ShelfBox {
    unsigned number = 0;
    std::string label;          // "03"
    std::filesystem::path dir;  // the shelf's path, then the label
};

// Two digits at least: "01" to "99", then "100".
std::string labelOf(unsigned number);
// The number a user's box name means: "3" and "03" alike; nothing for any other text.
std::optional<unsigned> numberOf(std::string_view label);

// The boxes in their order; none when the shelf is not there. Throws dos::Error when the
// shelf cannot be read.
std::vector<ShelfBox> boxesOf(const std::filesystem::path& shelf);
// The box of that number, when it is a box of the shelf.
std::optional<ShelfBox> boxOf(const std::filesystem::path& shelf, unsigned number);

// A directory holding boxes and no archive of its own: a shelf, which must never be taken
// for a program directory.
bool isShelf(const std::filesystem::path& dir);
// Why the shelf `dir` is refused as a program directory, naming its boxes (UTF-8).
std::string shelfIsNoProgramDirectory(const std::filesystem::path& dir);

// The box the full-screen program opens on the shelf: the one opened last, while it is a
// box of the shelf, else 01 (which may not be there yet). Only reads.
ShelfBox boxToOpen(const std::filesystem::path& shelf);
// Notes the box as the one opened last, in a hidden file of the shelf's root that no box
// name or program file matches. Throws dos::Error.
void noteOpenedBox(const std::filesystem::path& shelf, const std::string& label);
// Makes the box of that label (and the shelf) where it is missing; a link or file in its
// place is refused. Throws dos::Error.
void makeBox(const std::filesystem::path& shelf, const std::string& label);

// Makes the box after the last one (and the shelf, when it is missing). A name taken by
// something else (a link, a file) is passed by, never written through. Throws dos::Error,
// also when the next box would be past box 999999.
ShelfBox makeNextBox(const std::filesystem::path& shelf);

}  // namespace frame::shelf
