#pragma once
// The PC's character sets: code page 437, the program's own, and the DOS code pages a disc
// may be written in. The glyph every byte shows on screen, and the conversion of texts to
// and from UTF-8 at the edges (the terminal, host file names, the command line's output).
// The control codes 0x01-0x1F and 0x7F show the same IBM glyphs in every code page.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace pc {

enum class CodePage { Cp437, Cp850, Cp852, Cp866, Cp737 };
inline constexpr std::array kCodePages = {CodePage::Cp437, CodePage::Cp850, CodePage::Cp852, CodePage::Cp866, CodePage::Cp737};

// Its number as DOS names it: 437, 850, ...
int numberOf(CodePage codePage);
// The code page of that number (decimal digits only), or nothing when none is offered.
std::optional<CodePage> codePageNumbered(std::string_view digits);

// UTF-8 -> the code page; a character without a form there becomes '?'.
std::string fromUtf8(std::string_view utf8, CodePage codePage);
// The code page -> UTF-8: bytes below 0x80 as they are.
std::string toUtf8(std::string_view text, CodePage codePage);
// The glyph a byte shows on a screen in that code page (0x01-0x1F and 0x7F as the IBM
// glyphs, 0x00 and 0xFF as blanks).
char32_t glyph(unsigned char ch, CodePage codePage);
// True when a UTF-8 text has characters without a form in the code page.
bool hasUnmappable(std::string_view utf8, CodePage codePage);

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
