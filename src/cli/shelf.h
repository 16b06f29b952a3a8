#pragma once
// Where a command-line call finds its archives: one program directory (a box of eight), or
// a shelf, a directory whose sub-directories 01, 02, ... are boxes (frame/shelf.h). On a
// shelf an archive goes by "BOX/NAME" (03/PEGASUS), alone by its name.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/call.h"

namespace cli {

struct Box {
    std::string label;           // "03" on a shelf, empty for a program directory alone
    std::filesystem::path dir;   // the box's program directory
};

// The name an archive goes by in the output (UTF-8 or code page 437, as `name` is).
std::string archiveLabel(const Box& box, std::string_view name);

class Store {
public:
    // --dir, else --shelf, else $CDARCHIV_DIR, else $CDARCHIV_SHELF, else the program
    // directory of this computer (programDirectory, asked only then). Throws WrongCall for a
    // program directory that is a shelf, and for a --dir or --shelf that is not there, when
    // the call only reads.
    static Store of(const Call& call, const std::function<std::filesystem::path()>& programDirectory);

    bool isShelf() const { return shelf_.has_value(); }
    // The boxes in their order: the program directory alone, or every box of the shelf (none
    // for a shelf that is not there yet). Throws dos::Error when the shelf cannot be read.
    std::vector<Box> boxes() const;
    // Makes the box after the last one (and the shelf, when it is missing). Throws dos::Error.
    Box addBox() const;
    // The box labelled so ("3" and "03" alike); nothing when there is none.
    std::optional<Box> box(std::string_view label) const;

private:
    std::optional<std::filesystem::path> shelf_;
    std::filesystem::path directory_;  // without a shelf
};

}  // namespace cli
