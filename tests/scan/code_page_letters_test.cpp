#include "scan/code_page_letters.h"

#include <gtest/gtest.h>

#include <string>

#include "dos/cp437.h"
#include "scan/case_blind_finder.h"

namespace {

using scan::CodePage;

// Each upper-case letter has one lower-case partner at most: the finder's scan looks for
// two bytes per letter.
TEST(CodePageLetters, FoldAtMostTwoBytesToOne) {
    for (CodePage codePage : pc::kCodePages) {
        const auto& fold = scan::caseFold(codePage);
        for (int upper = 0; upper < 256; ++upper) {
            int bytes = 0;
            for (int b = 0; b < 256; ++b) bytes += static_cast<unsigned char>(fold[static_cast<std::size_t>(b)]) == upper && b != upper;
            EXPECT_LE(bytes, 1) << pc::numberOf(codePage) << " " << upper;
        }
    }
}

TEST(CodePageLetters, CodePage437FoldsAsTheProgramUpperCases) {
    const auto& fold = scan::caseFold(CodePage::Cp437);
    for (int b = 0; b < 256; ++b) EXPECT_EQ(fold[static_cast<std::size_t>(b)], dos::upcase(static_cast<char>(b)));
    EXPECT_EQ(fold[0x91], '\x91');  // æ stays, as the program's upper-casing leaves it
}

// A term typed in one case finds the text in the other, by the code page's own letters.
TEST(CodePageLetters, TheFinderFoldsTheCodePagesLetters) {
    struct Case {
        CodePage codePage;
        const char* term;
        const char* text;
    };
    for (const Case& c : {Case{CodePage::Cp866, "привет", "Игра ПРИВЕТ мир"}, Case{CodePage::Cp737, "ΑΘΗΝΑ", "η αθηνα"},
                          Case{CodePage::Cp852, "łódź", "MIASTO ŁÓDŹ"}, Case{CodePage::Cp850, "ÀØ", "xàøx"}}) {
        const std::string term = pc::fromUtf8(c.term, c.codePage);
        const std::string text = pc::fromUtf8(c.text, c.codePage);
        EXPECT_TRUE(scan::CaseBlindFinder(term, scan::caseFold(c.codePage)).foundIn(text)) << c.term;
        EXPECT_FALSE(scan::CaseBlindFinder(term).foundIn(text) && c.codePage == CodePage::Cp866) << c.term;
    }
}

}  // namespace
