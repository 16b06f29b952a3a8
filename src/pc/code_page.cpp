#include "pc/code_page.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "pc/code_page_tables.h"

namespace pc {

namespace {


// The IBM glyphs of the control codes 0x00-0x1F as the screen shows them (0x00 a blank).
constexpr std::array<char32_t, 32> kControlGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
constexpr char32_t kHouse = 0x2302;  // the glyph of 0x7F

// Unicode -> byte for everything above ASCII, sorted by code point for a binary search.
struct ReverseTable {
    std::array<std::pair<char32_t, unsigned char>, 128 + 31 + 2> entries{};
    std::size_t size = 0;

    explicit ReverseTable(CodePage codePage) {
        const auto& upper = detail::upperHalf(codePage);
        for (int i = 0; i < 128; ++i) entries[size++] = {upper[static_cast<std::size_t>(i)], static_cast<unsigned char>(0x80 + i)};
        // A glyph of a control code that the upper half has too (¶ and § in code page 850)
        // is typed as the upper half's byte, which is a printable character there.
        const auto inUpperHalf = [&](char32_t c) { return std::find(upper.begin(), upper.end(), c) != upper.end(); };
        for (int i = 1; i < 32; ++i)
            if (!inUpperHalf(kControlGlyphs[static_cast<std::size_t>(i)]))
                entries[size++] = {kControlGlyphs[static_cast<std::size_t>(i)], static_cast<unsigned char>(i)};
        if (!inUpperHalf(kHouse)) entries[size++] = {kHouse, 0x7F};
        // Greek beta, which the glyph of sharp s also stands for in code page 437.
        if (codePage == CodePage::Cp437) entries[size++] = {0x03B2, 0xE1};
        std::sort(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(size));
    }

    // 0 when the character has no form in the code page.
    unsigned char find(char32_t c) const {
        const auto end = entries.begin() + static_cast<std::ptrdiff_t>(size);
        auto it = std::lower_bound(entries.begin(), end, std::pair<char32_t, unsigned char>{c, 0});
        return it != end && it->first == c ? it->second : 0;
    }
};

const ReverseTable& reverseTable(CodePage codePage) {
    static const std::array<ReverseTable, kCodePages.size()> tables = [] {
        return std::array{ReverseTable(kCodePages[0]), ReverseTable(kCodePages[1]), ReverseTable(kCodePages[2]),
                          ReverseTable(kCodePages[3]), ReverseTable(kCodePages[4])};
    }();
    static_assert(kCodePages.size() == 5, "one reverse table for each code page");
    return tables[static_cast<std::size_t>(codePage)];
}

// The byte of a Unicode character, or 0 when it has none (NUL itself is never asked for).
unsigned char fromUnicode(char32_t c, CodePage codePage) {
    if (c < 0x80) return static_cast<unsigned char>(c);
    return reverseTable(codePage).find(c);
}

}  // namespace

// pos must be below s.size(), since the lead byte is read unchecked. For E2 94 80, c starts as 2,
// becomes 0x94 with the second byte and 0x2500 with the third, and pos moves by 3.
char32_t decodeUtf8(std::string_view s, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(pos);
    int length = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
    } else {
        ++pos;
        return 0xFFFD;
    }
    // Tested before the following bytes are read, so a sequence cut off at the end is not read
    // past it. Moving on by one byte lets the next call try the byte after as a lead.
    if (pos + length > s.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (int i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        c = (c << 6) | (byte(pos + i) & 0x3F);
    }
    pos += length;
    return c;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+00E9 gives C3 A9: its top bits, 3, go into the lead byte and its low six, 0x29, into
        // the second.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

int numberOf(CodePage codePage) {
    static constexpr std::array<int, kCodePages.size()> kNumbers = {437, 850, 852, 866, 737};
    return kNumbers[static_cast<std::size_t>(codePage)];
}

std::optional<CodePage> codePageNumbered(std::string_view digits) {
    for (CodePage codePage : kCodePages)
        if (digits == std::to_string(numberOf(codePage))) return codePage;
    return std::nullopt;
}

std::string fromUtf8(std::string_view utf8, CodePage codePage) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t c = decodeUtf8(utf8, pos);
        const unsigned char b = fromUnicode(c, codePage);
        out += (b != 0 || c == 0) ? static_cast<char>(b) : '?';
    }
    return out;
}

std::string toUtf8(std::string_view text, CodePage codePage) {
    const auto& upper = detail::upperHalf(codePage);
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        // A run of ASCII, most of any text, is the same in UTF-8: found eight bytes at a
        // time and taken over whole.
        const std::size_t ascii = at;
        for (std::uint64_t eight = 0; text.size() - at >= 8; at += 8) {
            std::memcpy(&eight, text.data() + at, 8);
            if ((eight & 0x8080808080808080u) != 0) break;
        }
        while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80) ++at;
        out.append(text, ascii, at - ascii);
        if (at < text.size()) appendUtf8(out, upper[static_cast<unsigned char>(text[at]) - 0x80]);
    }
    return out;
}

char32_t glyph(unsigned char ch, CodePage codePage) {
    if (ch < 0x20) return kControlGlyphs[ch];
    if (ch == 0x7F) return kHouse;
    if (ch == 0xFF) return U' ';
    if (ch < 0x80) return ch;
    return detail::upperHalf(codePage)[ch - 0x80];
}

bool hasUnmappable(std::string_view utf8, CodePage codePage) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t c = decodeUtf8(utf8, pos);
        if (c != 0 && fromUnicode(c, codePage) == 0) return true;
    }
    return false;
}

std::string utf8ToCp437(std::string_view utf8) { return fromUtf8(utf8, CodePage::Cp437); }
std::string cp437ToUtf8(std::string_view cp437) { return toUtf8(cp437, CodePage::Cp437); }
char32_t glyph(unsigned char ch) { return glyph(ch, CodePage::Cp437); }
bool hasUnmappable(std::string_view utf8) { return hasUnmappable(utf8, CodePage::Cp437); }

std::string glyphsToUtf8(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size());
    for (char ch : cp437) appendUtf8(out, glyph(static_cast<unsigned char>(ch)));
    return out;
}

}  // namespace pc
