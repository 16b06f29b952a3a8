#pragma once
// Code page 437, the character set of every program text: the program's upper-casing, blank
// removal, the case-blind substring test, and conversion to and from UTF-8 at the edges.

#include <string>
#include <string_view>

namespace dos {

// a-z and the seven letter pairs ä Ä, ö Ö, ü Ü, é É, ñ Ñ, å Å, ç Ç; nothing else changes.
char upcase(char ch);
std::string upcase(std::string_view text);
// Deletes every blank, inner ones too ("WIN 95" -> "WIN95").
std::string removeBlanks(std::string_view text);
// True when the upper-cased pattern stands anywhere in the upper-cased text.
bool containsCaseBlind(std::string_view text, std::string_view pattern);
// Trailing blanks removed ("PEGASUS " -> "PEGASUS").
std::string trimRight(std::string_view text);

// UTF-8 -> code page 437; a character without a code page 437 form becomes '?'.
std::string utf8ToCp437(std::string_view utf8);
// Code page 437 -> UTF-8 (for host file names and our own UTF-8 files).
std::string cp437ToUtf8(std::string_view cp437);
// The glyph a code page 437 byte shows on screen (0x01-0x1F and 0x7F as the IBM glyphs,
// 0x00 and 0xFF as blanks).
char32_t glyph(unsigned char ch);
// True when a UTF-8 host name has characters without a code page 437 form (their '?'
// then matches any one character).
bool hasUnmappable(std::string_view utf8);

// The one helper for user-visible literals: source files are UTF-8, program texts cp437.
inline std::string cp437(std::string_view utf8) { return utf8ToCp437(utf8); }

}  // namespace dos
