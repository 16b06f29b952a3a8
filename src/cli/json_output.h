#pragma once
// JSON for the hits of --json: strings are valid UTF-8, with '"', '\' and every control
// character escaped. Catalogue text is code page 437 and goes through the same printable
// form as the plain output (hit_writer.h), so a JSON string shows what the screen shows.

#include <string>
#include <string_view>

#include "pc/code_page.h"

namespace cli {

// Appends `utf8` as a JSON string, quotes included. Bytes that are no UTF-8 become U+FFFD.
void appendJsonString(std::string& out, std::string_view utf8);
// Appends text of a DOS code page as the JSON string of its printable form, as
// appendJsonString does with what appendPrintable makes of it, but in one pass: a search's
// threads do this for millions of lines.
void appendPrintableJsonString(std::string& out, std::string_view text, pc::CodePage codePage = pc::CodePage::Cp437);

}  // namespace cli
