#pragma once
// Code page 437, the PC's character set: the glyph every byte shows on screen, and the
// conversion of texts to and from UTF-8 at the edges (the terminal, host file names).

#include <string>
#include <string_view>

namespace pc {

// UTF-8 -> code page 437; a character without a code page 437 form becomes '?'.
std::string utf8ToCp437(std::string_view utf8);
// Code page 437 -> UTF-8 (for host file names and UTF-8 files): bytes below 0x80 as they are.
std::string cp437ToUtf8(std::string_view cp437);
// The glyph a code page 437 byte shows on screen (0x01-0x1F and 0x7F as the IBM glyphs,
// 0x00 and 0xFF as blanks).
char32_t glyph(unsigned char ch);
// A screen text as the glyphs it shows, in UTF-8.
std::string glyphsToUtf8(std::string_view cp437);
// True when a UTF-8 text has characters without a code page 437 form.
bool hasUnmappable(std::string_view utf8);
// Decodes the UTF-8 character at `pos` and moves past it; a broken sequence gives U+FFFD
// for its first byte.
char32_t decodeUtf8(std::string_view utf8, std::size_t& pos);
// Appends one character as UTF-8.
void appendUtf8(std::string& out, char32_t c);

}  // namespace pc
