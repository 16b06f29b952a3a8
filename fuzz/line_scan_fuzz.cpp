// The line scan on arbitrary bytes, with a small hold and buffer so that long lines, lines
// across refills and matches across buffer ends all occur, against a plain line-by-line
// search of the same text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "scan/case_blind_finder.h"
#include "dos/cp437.h"
#include "scan/line_scan.h"
#include "support/piece_reader.h"

namespace {

struct Found {
    std::string start;
    bool whole;
    bool operator==(const Found&) const = default;
};

std::vector<Found> byLines(std::string_view text, const std::string& term, std::size_t hold) {
    text = text.substr(0, text.find('\x1A'));
    const std::string upperTerm = dos::upcase(term);
    std::vector<Found> found;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        if (dos::upcase(line).find(upperTerm) != std::string::npos)
            found.push_back({std::string(line.substr(0, hold)), line.size() <= hold});
        pos = end + 1;
    }
    return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t termLength = 1 + data[0] % 6;
    const std::size_t hold = 1 + data[1] % 40;
    std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
    std::string term;
    for (char ch : rest.substr(0, termLength))
        if (ch != '\r' && ch != '\n') term += ch;
    if (term.empty()) return 0;
    const std::string_view text = rest.substr(std::min(termLength, rest.size()));

    std::vector<Found> scanned;
    rig::PieceReader reader(std::string(text), 1 + size % 13);
    // Each vector scan the processor has, and the byte-wise search, in turn.
    static constexpr std::size_t kVectorWidths[] = {64, 32, 16, 1};
    const scan::CaseBlindFinder finder(term, kVectorWidths[size % 4]);
    scan::scanLines(reader, finder, [&](const scan::FoundLine& line) {
        scanned.push_back({std::string(line.start), line.whole});
        return true;
    }, hold, 64);
    if (scanned != byLines(text, term, hold)) __builtin_trap();
    return 0;
}
