#pragma once
// A command-line call as its arguments spell it:
//
//   cdarchiv [--dir DIR | --shelf DIR] [--json] --search TERM | --locate TEXT
//   cdarchiv [--dir DIR | --shelf DIR] [--no-catalogue] [--codepage N] --archive DISC [NAME] [DISC [NAME]]...
//   cdarchiv [--dir DIR | --shelf DIR] --copy ARCHIVE PATH [TARGET]
//   cdarchiv [--dir DIR | --shelf DIR] [--json] [-R] --ls ARCHIVE [PATH]
//   cdarchiv [--dir DIR | --shelf DIR] [--json] --duplicates
//   cdarchiv [--dir DIR | --shelf DIR] --export csv [ARCHIVE]... | --export html DIR [ARCHIVE]...
//   cdarchiv [--dir DIR | --shelf DIR] --relink OLD NEW
//   cdarchiv [--dir DIR | --shelf DIR] --archives
//   cdarchiv --help | --version
//   cdarchiv [--dir DIR | --shelf DIR]   the full-screen program (on DIR, or a box of the shelf)
//
// Options may stand before or after the command; "--option=VALUE" works as well. "--"
// ends the options: every argument after it is the command's own ("--locate -- -x").

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/code_page.h"

namespace cli {

enum class Action { FullScreen, Help, Version, Search, Locate, Archive, Copy, List, Duplicates, Export, Archives, Relink };

struct Call {
    Action action = Action::FullScreen;
    std::vector<std::string> operands;  // the command's own arguments, UTF-8
    std::optional<std::filesystem::path> dir;    // --dir: one program directory (a box)
    std::optional<std::filesystem::path> shelf;  // --shelf: a shelf of boxes
    bool json = false;                           // --json
    bool noCatalogue = false;                    // --no-catalogue
    std::optional<pc::CodePage> codePage;        // --codepage: the discs' character set
    bool recursive = false;                      // -R
};

// Throws WrongCall.
Call parseCall(const std::vector<std::string_view>& args);

}  // namespace cli
