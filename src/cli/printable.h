#pragma once
// What the command line prints comes from catalogues of any CD and from arguments anyone
// typed or a script passed on, so it may hold control characters. They go out as the
// glyphs the PC screen shows for them (an ESC as "←", a TAB as "○"), never as control codes
// for the terminal, and a TAB in a catalogue line never passes for the TAB that separates
// the fields of a hit.

#include <string>
#include <string_view>

#include "pc/code_page.h"

namespace cli {

// Appends code page 437 text, or text of another code page, as printable UTF-8.
void appendPrintable(std::string& out, std::string_view cp437);
void appendPrintable(std::string& out, std::string_view text, pc::CodePage codePage);
// The same as a text of its own.
std::string printableText(std::string_view text, pc::CodePage codePage = pc::CodePage::Cp437);

// A UTF-8 argument for a message: C0 controls and DEL as the PC's glyphs, C1 controls and
// broken UTF-8 as '?', everything else as it is.
std::string printableArgument(std::string_view utf8);

}  // namespace cli
