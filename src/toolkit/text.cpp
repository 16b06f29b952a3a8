/*
 * Fills tabs with blanks up to the next stop and writes numbers in decimal.
 */
#include "toolkit/text.h"

namespace toolkit {

void appendTabExpanded(std::string& shown, std::string_view text, int tabSize) {
    const auto size = static_cast<std::size_t>(tabSize > 0 ? tabSize : 1);
    for (char ch : text) {
        // Stops count from the start of `shown`: at size 8, 3 characters grow to 8 and 8 to 16.
        if (ch == '\t') shown.resize((shown.size() / size + 1) * size, ' ');
        else shown.push_back(ch);
    }
}

std::string TABCUT(std::string_view text, int tabSize) {
    std::string out;
    out.reserve(text.size());
    appendTabExpanded(out, text, tabSize);
    return out;
}

std::string UINT2STR(std::uint64_t value) { return std::to_string(value); }

}  // namespace toolkit
