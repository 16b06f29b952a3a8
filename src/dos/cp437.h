#pragma once
// Code page 437, the character set of every program text: the program's upper-casing, blank
// removal, the case-blind substring test, and conversion to and from UTF-8 at the edges.

#include <string>
#include <string_view>

#include "pc/code_page.h"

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

// The conversions at the edges belong to the PC's character set (pc/code_page.h); these
// are the DOS layer's names for them.
inline std::string utf8ToCp437(std::string_view utf8) { return pc::utf8ToCp437(utf8); }
inline std::string cp437ToUtf8(std::string_view cp437) { return pc::cp437ToUtf8(cp437); }
inline char32_t glyph(unsigned char ch) { return pc::glyph(ch); }
inline bool hasUnmappable(std::string_view utf8) { return pc::hasUnmappable(utf8); }

// The one helper for user-visible literals: source files are UTF-8, program texts cp437.
inline std::string cp437(std::string_view utf8) { return utf8ToCp437(utf8); }

}  // namespace dos
