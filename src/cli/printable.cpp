#include "cli/printable.h"

#include <array>

#include "pc/code_page.h"

namespace cli {

namespace {

bool isControl(char32_t c) { return c < 0x20 || c == 0x7F; }

// The UTF-8 form of each code page 437 byte, worked out once.
class PrintableTable {
public:
    PrintableTable() {
        for (int b = 0; b < 256; ++b) {
            const auto ch = static_cast<unsigned char>(b);
            if (isControl(ch)) {
                pc::appendUtf8(forms_[ch], pc::glyph(ch));
            } else {
                forms_[ch] = pc::cp437ToUtf8(std::string_view(reinterpret_cast<const char*>(&ch), 1));
            }
        }
    }
    const std::string& operator[](unsigned char ch) const { return forms_[ch]; }

private:
    std::array<std::string, 256> forms_;
};

const PrintableTable& printable() {
    static const PrintableTable table;
    return table;
}

bool isPlainAscii(char ch) { return static_cast<unsigned char>(ch) >= 0x20 && static_cast<unsigned char>(ch) < 0x7F; }

}  // namespace

// Runs of plain ASCII, most of any catalogue, are appended whole.
void appendPrintable(std::string& out, std::string_view cp437) {
    const PrintableTable& table = printable();
    for (std::size_t i = 0; i < cp437.size();) {
        std::size_t run = i;
        while (run < cp437.size() && isPlainAscii(cp437[run])) ++run;
        out.append(cp437.substr(i, run - i));
        if (run == cp437.size()) break;
        out += table[static_cast<unsigned char>(cp437[run])];
        i = run + 1;
    }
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
