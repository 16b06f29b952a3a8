/*
 * Converts text between UTF-8 and code page 437 through two fixed tables and a reverse table built
 * from them. Towards code page 437, decodeUtf8 takes one character and advances the position, and
 * toCp437 looks it up, with 0 meaning no match. The way back indexes the tables directly and
 * encodes with appendUtf8. There, cp437ToUtf8 keeps control bytes as control characters, while
 * glyphsToUtf8 gives the symbols the screen shows.
 */
#include "pc/code_page.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace pc {

namespace {


// Unicode of the upper half, 0x80-0xFF.
constexpr std::array<char32_t, 128> kUpperHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The IBM glyphs of the control codes 0x00-0x1F as the screen shows them (0x00 a blank).
constexpr std::array<char32_t, 32> kControlGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
constexpr char32_t kHouse = 0x2302;  // the glyph of 0x7F

// Unicode -> byte for everything above ASCII, sorted by code point for a binary search.
struct ReverseTable {
    // 128 upper bytes, 31 control glyphs, the house and the beta. The size must match what the
    // constructor adds, since an unfilled entry would sort to the front as code point 0.
    std::array<std::pair<char32_t, unsigned char>, 128 + 31 + 2> entries{};

    ReverseTable() {
        std::size_t n = 0;
        for (int i = 0; i < 128; ++i) entries[n++] = {kUpperHalf[i], static_cast<unsigned char>(0x80 + i)};
        // Starts at 1 because glyph 0 is a plain space, which ASCII already covers, and because
        // byte 0 is find's answer for no match.
        for (int i = 1; i < 32; ++i) entries[n++] = {kControlGlyphs[i], static_cast<unsigned char>(i)};
        entries[n++] = {kHouse, 0x7F};
        entries[n++] = {0x03B2, 0xE1};  // Greek beta, which the same glyph also stands for
        std::sort(entries.begin(), entries.end());
    }

    // 0 when the character has no code page 437 form.
    unsigned char find(char32_t c) const {
        // No byte is smaller than 0, so the search lands on the first entry for c if there is one.
        auto it = std::lower_bound(entries.begin(), entries.end(), std::pair<char32_t, unsigned char>{c, 0});
        return it != entries.end() && it->first == c ? it->second : 0;
    }
};

const ReverseTable& reverseTable() {
    static const ReverseTable table;
    return table;
}

// The byte of a Unicode character, or 0 when it has none (NUL itself is never asked for).
unsigned char toCp437(char32_t c) {
    if (c < 0x80) return static_cast<unsigned char>(c);
    return reverseTable().find(c);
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

std::string utf8ToCp437(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t c = decodeUtf8(utf8, pos);
        const unsigned char b = toCp437(c);
        // A NUL in the text also yields byte 0, so c tells it apart from a character without a
        // match. A broken byte arrives as U+FFFD, which is in no table, and becomes '?'.
        out += (b != 0 || c == 0) ? static_cast<char>(b) : '?';
    }
    return out;
}

std::string cp437ToUtf8(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size());
    for (char ch : cp437) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80)
            out += ch;
        else
            appendUtf8(out, kUpperHalf[c - 0x80]);
    }
    return out;
}

char32_t glyph(unsigned char ch) {
    if (ch < 0x20) return kControlGlyphs[ch];
    if (ch == 0x7F) return kHouse;
    // Must come before the table lookup, which would give U+00A0. cp437ToUtf8 does use that value,
    // so byte 0xFF survives conversion there and back.
    if (ch == 0xFF) return U' ';
    if (ch < 0x80) return ch;
    return kUpperHalf[ch - 0x80];
}

bool hasUnmappable(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t c = decodeUtf8(utf8, pos);
        // NUL converts to byte 0 rightly, so it does not count.
        if (c != 0 && toCp437(c) == 0) return true;
    }
    return false;
}

std::string glyphsToUtf8(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size());
    for (char ch : cp437) appendUtf8(out, glyph(static_cast<unsigned char>(ch)));
    return out;
}

}  // namespace pc
