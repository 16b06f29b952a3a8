#include "cli/printable.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "pc/code_page.h"

namespace cli {

namespace {

bool isControl(char32_t c) { return c < 0x20 || c == 0x7F; }

// The UTF-8 form of each byte of a code page, worked out once.
class PrintableTable {
public:
    explicit PrintableTable(pc::CodePage codePage) {
        for (int b = 0; b < 256; ++b) {
            const auto ch = static_cast<unsigned char>(b);
            if (isControl(ch)) {
                pc::appendUtf8(forms_[ch], pc::glyph(ch, codePage));
            } else {
                forms_[ch] = pc::toUtf8(std::string_view(reinterpret_cast<const char*>(&ch), 1), codePage);
            }
        }
    }
    const std::string& operator[](unsigned char ch) const { return forms_[ch]; }

private:
    std::array<std::string, 256> forms_;
};

const PrintableTable& printable(pc::CodePage codePage) {
    static const std::array<PrintableTable, pc::kCodePages.size()> tables = [] {
        static_assert(pc::kCodePages.size() == 5, "one table for each code page");
        return std::array{PrintableTable(pc::kCodePages[0]), PrintableTable(pc::kCodePages[1]), PrintableTable(pc::kCodePages[2]),
                          PrintableTable(pc::kCodePages[3]), PrintableTable(pc::kCodePages[4])};
    }();
    return tables[static_cast<std::size_t>(codePage)];
}

bool isPlainAscii(char ch) { return static_cast<unsigned char>(ch) >= 0x20 && static_cast<unsigned char>(ch) < 0x7F; }

// Eight bytes at once are plain ASCII (0x20 to 0x7E) when none has its high bit, each
// reaches the high bit with 0x60 added (is at least 0x20) and none with 1 added (is below
// 0x7F). Below 0x80 no sum carries into the next byte.
bool eightPlainAscii(const char* bytes) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    if (word & kHighBits) return false;
    return ((word + 0x6060606060606060) & kHighBits) == kHighBits && ((word + 0x0101010101010101) & kHighBits) == 0;
}

// The end of the run of plain ASCII that starts at `from`.
std::size_t plainRunEnd(std::string_view text, std::size_t from) {
    std::size_t end = from;
    while (end + 8 <= text.size() && eightPlainAscii(text.data() + end)) end += 8;
    while (end < text.size() && isPlainAscii(text[end])) ++end;
    return end;
}

}  // namespace

// Runs of plain ASCII, most of any catalogue, are appended whole.
void appendPrintable(std::string& out, std::string_view text, pc::CodePage codePage) {
    const PrintableTable& table = printable(codePage);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t run = plainRunEnd(text, i);
        out.append(text.substr(i, run - i));
        if (run == text.size()) break;
        out += table[static_cast<unsigned char>(text[run])];
        i = run + 1;
    }
}

void appendPrintable(std::string& out, std::string_view cp437) { appendPrintable(out, cp437, pc::CodePage::Cp437); }

std::string printableText(std::string_view text, pc::CodePage codePage) {
    std::string out;
    appendPrintable(out, text, codePage);
    return out;
}

std::string printableArgument(std::string_view utf8) {
    std::string out;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t c = pc::decodeUtf8(utf8, pos);
        if (isControl(c))
            pc::appendUtf8(out, pc::glyph(static_cast<unsigned char>(c)));
        else if ((c >= 0x80 && c < 0xA0) || c == 0xFFFD)
            out += '?';
        else
            pc::appendUtf8(out, c);
    }
    return out;
}

}  // namespace cli
