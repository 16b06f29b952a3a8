/*
 * Builds the lines as code page 437 bytes, one byte per screen column.
 */
#include "search/result_layout.h"

#include "dos/cp437.h"

namespace search {

namespace {
constexpr char kUpArrow = '\x18';  // code page 437 has no printable literal for it
}

std::string rule(char ch, int count) { return std::string(static_cast<std::size_t>(count), ch); }

std::string footerLine(std::string_view term, std::string_view cdName) {
    return dos::cp437("Suchbegriff: ") + std::string(term) + dos::cp437(" ■ ") + kUpArrow +
           dos::cp437(" Gefunden auf der ") + std::string(cdName) + "-CD";
}

// The fixed text takes 20 columns, so 58 rule characters give a line of 78 and 57 give 77.
std::string endLine(int ruleCount) { return dos::cp437("══ ■ ENDE = <ESC> ■ ") + rule(kDoubleRule, ruleCount); }

}  // namespace search
