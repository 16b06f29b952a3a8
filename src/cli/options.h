#pragma once
// The command line's commands and options, each named once: what it takes, what it goes
// with and its lines of the usage text. The parser (cli/call.cpp) and --help both read
// these tables, so a new option is one row.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "cli/call.h"

namespace cli {

// A set of actions, one bit each.
using Actions = unsigned;
constexpr Actions only(Action action) { return 1u << static_cast<unsigned>(action); }

struct CommandSpec {
    std::string_view name;      // "--search"; empty for the full-screen program's row
    std::string_view alias;     // "-h", or empty
    Action action;
    std::size_t fewest, most;   // operands
    std::string_view synopsis;  // what follows "cdarchiv " in the usage
    std::string_view help;      // its line of the usage
};

struct OptionSpec {
    std::string_view name;       // "--dir"
    std::string_view valueName;  // "VERZ"; empty when the option takes no value
    std::string_view valueNeed;  // what its value is, for the message when it has none
    Actions goesWith;            // the actions it may stand with
    // Notes the option, with its value (empty when it takes none), in the call. False when
    // the call has it already.
    bool (*note)(Call& call, std::string_view value);
    std::string_view help;  // its lines of the usage, separated by '\n'
};

std::span<const CommandSpec> commands();
std::span<const OptionSpec> options();

// The usage's lists of commands and options ("Aufruf:" and "Optionen:").
std::string usageLists();

}  // namespace cli
