#pragma once
// The Unicode characters of the upper halves of the code pages, as generated from Python's
// codecs (scripts/generate-code-pages).

#include <array>

#include "pc/code_page.h"

namespace pc::detail {

const std::array<char32_t, 128>& upperHalf(CodePage codePage);

}  // namespace pc::detail
