#pragma once
// The letters of the DOS code pages: what a case-blind search folds in text of each. Code
// page 437 folds by the program's own upper-casing (dos/cp437.h); every other code page
// folds a-z and its own pairs of a lower- and an upper-case letter, as generated from
// Python's codecs (scripts/generate-code-pages).

#include <array>
#include <span>

#include "pc/code_page.h"

namespace scan {

using pc::CodePage;

// The upper case of each byte in text of that code page. Each upper-case letter has one
// lower-case partner at most.
const std::array<char, 256>& caseFold(CodePage codePage);

namespace detail {
struct LetterPair {
    unsigned char lower, upper;
};
// The pairs above ASCII; none for code page 437, whose upper-casing is the program's own.
std::span<const LetterPair> letterPairs(CodePage codePage);
}  // namespace detail

}  // namespace scan
