#include "cli/messages.h"

#include <iostream>

#include "cli/printable.h"

namespace cli {

void say(std::string_view utf8Message) { std::cerr << "cdarchiv: " << utf8Message << '\n'; }

// An argument quoted in a message, its control characters defused.
std::string inQuotes(std::string_view utf8) { return "„" + printableArgument(utf8) + "“"; }

std::string describe(const dos::Error& e) {
    std::string utf8;
    appendPrintable(utf8, "Fehler beim " + e.operation() + ": " + e.name() + ": " + e.reason());
    return utf8;
}

}  // namespace cli
