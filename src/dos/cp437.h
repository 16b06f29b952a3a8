#pragma once
// Code page 437, the character set of every program text: the program's upper-casing, blank
// removal, the case-blind substring test, and conversion to and from UTF-8 at the edges.

#include <array>
#include <string>
#include <string_view>

#include "pc/code_page.h"

namespace dos {

namespace detail {
// The upper case of each byte, looked up: listings and searches upper-case every name.
constexpr std::array<char, 256> upcaseTable() {
    std::array<char, 256> table{};
    for (int c = 0; c < 256; ++c) table[std::size_t(c)] = static_cast<char>(c);
    for (int c = 'a'; c <= 'z'; ++c) table[std::size_t(c)] = static_cast<char>(c - 'a' + 'A');
    constexpr unsigned char pairs[][2] = {{0x84, 0x8E}, {0x94, 0x99}, {0x81, 0x9A}, {0x82, 0x90},  // ä ö ü é
                                          {0xA4, 0xA5}, {0x86, 0x8F}, {0x87, 0x80}};              // ñ å ç
    for (const auto& pair : pairs) table[pair[0]] = static_cast<char>(pair[1]);
    return table;
}
inline constexpr std::array<char, 256> kUpcase = upcaseTable();
}  // namespace detail

// a-z and the seven letter pairs ä Ä, ö Ö, ü Ü, é É, ñ Ñ, å Å, ç Ç; nothing else changes.
inline char upcase(char ch) { return detail::kUpcase[static_cast<unsigned char>(ch)]; }
std::string upcase(std::string_view text);
// Deletes every blank, inner ones too ("WIN 95" -> "WIN95").
std::string removeBlanks(std::string_view text);
// True when the upper-cased pattern stands anywhere in the upper-cased text.
bool containsCaseBlind(std::string_view text, std::string_view pattern);
// Trailing blanks removed ("PEGASUS " -> "PEGASUS").
std::string trimRight(std::string_view text);

// The conversions at the edges belong to the PC's character set (pc/code_page.h); these
// are the DOS layer's names for them.
inline std::string utf8ToCp437(std::string_view utf8) { return pc::utf8ToCp437(utf8); }
inline std::string cp437ToUtf8(std::string_view cp437) { return pc::cp437ToUtf8(cp437); }
inline char32_t glyph(unsigned char ch) { return pc::glyph(ch); }
inline bool hasUnmappable(std::string_view utf8) { return pc::hasUnmappable(utf8); }

// The one helper for user-visible literals: source files are UTF-8, program texts cp437.
inline std::string cp437(std::string_view utf8) { return utf8ToCp437(utf8); }

}  // namespace dos
