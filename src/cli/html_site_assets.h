#pragma once
// The fixed files of the exported site: its style sheet and its script.

#include <string_view>

namespace cli {

extern const std::string_view kSiteStyle;
extern const std::string_view kSiteScript;

}  // namespace cli
