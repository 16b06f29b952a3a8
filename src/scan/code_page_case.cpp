#include "scan/code_page_letters.h"

#include "dos/cp437.h"

namespace scan {

namespace {

std::array<char, 256> foldOf(CodePage codePage) {
    if (codePage == CodePage::Cp437) return dos::detail::kUpcase;
    std::array<char, 256> fold{};
    for (int b = 0; b < 256; ++b) fold[static_cast<std::size_t>(b)] = static_cast<char>(b);
    for (int b = 'a'; b <= 'z'; ++b) fold[static_cast<std::size_t>(b)] = static_cast<char>(b - 'a' + 'A');
    for (const detail::LetterPair& pair : detail::letterPairs(codePage)) fold[pair.lower] = static_cast<char>(pair.upper);
    return fold;
}

}  // namespace

const std::array<char, 256>& caseFold(CodePage codePage) {
    static const std::array<std::array<char, 256>, pc::kCodePages.size()> folds = [] {
        std::array<std::array<char, 256>, pc::kCodePages.size()> all{};
        for (CodePage each : pc::kCodePages) all[static_cast<std::size_t>(each)] = foldOf(each);
        return all;
    }();
    return folds[static_cast<std::size_t>(codePage)];
}

}  // namespace scan
