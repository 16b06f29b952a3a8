#pragma once
// The lines of the result files finde.dat (all archives) and finde.ein (the loaded archive)
// that frame the hits of one catalogue and close the file. Code page 437.

#include <string>
#include <string_view>

namespace search {

inline constexpr char kDoubleRule = '\xCD';  // ═
inline constexpr char kSingleRule = '\xC4';  // ─

// finde.dat rules are 68 characters and its end line 78; finde.ein has 69 and 77.
struct ResultWidths {
    int rule;
    int endLineRule;  // the ═ after "══ ■ ENDE = <ESC> ■ "
};
inline constexpr ResultWidths kAllArchivesWidths{68, 58};
inline constexpr ResultWidths kOneArchiveWidths{69, 57};

std::string rule(char ch, int count);
// "Suchbegriff: TERM ■ ↑ Gefunden auf der NAME-CD": the arrow points up at the hits.
std::string footerLine(std::string_view term, std::string_view cdName);
// "══ ■ ENDE = <ESC> ■ " followed by `ruleCount` ═.
std::string endLine(int ruleCount);

}  // namespace search
