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

#include "dos/case_blind_finder.h"
#include "dos/cp437.h"
#include "dos/line_scan.h"

namespace {

class MemoryReader final : public dos::Reader {
public:
    MemoryReader(std::string_view data, std::size_t chunk) : data_(data), chunk_(chunk) {}
    std::size_t read(char* buffer, std::size_t n) override {
        const std::size_t take = std::min({n, chunk_, data_.size() - pos_});
        std::memcpy(buffer, data_.data() + pos_, take);
        pos_ += take;
        return take;
    }
    std::uint64_t size() const override { return data_.size(); }

private:
    std::string_view data_;
    std::size_t chunk_;
    std::size_t pos_ = 0;
};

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
    MemoryReader reader(text, 1 + size % 13);
    dos::scanLines(reader, dos::CaseBlindFinder(term), [&](const dos::FoundLine& line) {
        scanned.push_back({std::string(line.start), line.whole});
        return true;
    }, hold, 64);
    if (scanned != byLines(text, term, hold)) __builtin_trap();
    return 0;
}
