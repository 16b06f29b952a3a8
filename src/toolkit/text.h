#pragma once
// Texts as the toolkit shows them: tabs expanded, numbers written out.

#include <cstdint>
#include <string>
#include <string_view>

namespace toolkit {

// Expands tabs to stops every `tabSize` columns.
std::string TABCUT(std::string_view text, int tabSize = 8);
// Appends `text` to `shown` with its tabs expanded to stops every `tabSize` columns of `shown`.
void appendTabExpanded(std::string& shown, std::string_view text, int tabSize);
// Decimal digits without a leading blank.
std::string UINT2STR(std::uint64_t value);

}  // namespace toolkit
