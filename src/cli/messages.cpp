#include "cli/messages.h"

#include <cstdio>

#include "cli/printable.h"

namespace cli {

namespace {
constexpr std::string_view kSaidPrefix = "cdarchiv: ";
constexpr std::size_t kSaidLinesBytes = 64 << 10;
}  // namespace

void say(std::string_view utf8Message) {
    const std::string line = std::string(kSaidPrefix) + std::string(utf8Message) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void SaidLines::say(std::string_view utf8Message) {
    gathered_ += kSaidPrefix;
    gathered_ += utf8Message;
    gathered_ += '\n';
    if (gathered_.size() >= kSaidLinesBytes) flush();
}

void SaidLines::flush() {
    if (gathered_.empty()) return;
    std::fwrite(gathered_.data(), 1, gathered_.size(), stderr);
    gathered_.clear();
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
