#include "cli/messages.h"

#include <cstdio>

#include "cli/printable.h"

namespace cli {

void say(std::string_view utf8Message) {
    const std::string line = "cdarchiv: " + std::string(utf8Message) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

bool printOut(std::string_view utf8) {
    return std::fwrite(utf8.data(), 1, utf8.size(), stdout) == utf8.size() && std::fflush(stdout) == 0;
}

void printErr(std::string_view utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
    std::fflush(stderr);
}

// An argument quoted in a message, its control characters defused.
std::string inQuotes(std::string_view utf8) { return "„" + printableArgument(utf8) + "“"; }

std::string describe(const dos::Error& e) {
    std::string utf8;
    appendPrintable(utf8, "Fehler beim " + e.operation() + ": " + e.name() + ": " + e.reason());
    return utf8;
}

}  // namespace cli
