#include "pc/code_page.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using pc::CodePage;

std::string byte(unsigned b) { return std::string(1, static_cast<char>(b)); }

// Every byte of every code page goes to UTF-8 and back unchanged, and no two bytes share
// a character.
TEST(CodePages, EveryByteRoundTrips) {
    for (CodePage codePage : pc::kCodePages) {
        std::set<std::string> forms;
        for (unsigned b = 0x20; b < 0x100; ++b) {
            if (b == 0x7F) continue;
            const std::string utf8 = pc::toUtf8(byte(b), codePage);
            EXPECT_EQ(pc::fromUtf8(utf8, codePage), byte(b)) << pc::numberOf(codePage) << " " << b;
            EXPECT_FALSE(pc::hasUnmappable(utf8, codePage));
            forms.insert(utf8);
        }
        EXPECT_EQ(forms.size(), 0x100u - 0x20u - 1u) << pc::numberOf(codePage);
    }
}

// A letter outside ASCII anywhere in a longer text, in and past the runs taken eight bytes at
// a time.
TEST(CodePages, ConvertLongTextsWhereverTheirLettersStand) {
    for (std::size_t at = 0; at < 20; ++at) {
        std::string cp437(20, 'x'), utf8(20, 'x');
        cp437[at] = '\x81';
        utf8.replace(at, 1, "ü");
        EXPECT_EQ(pc::toUtf8(cp437, CodePage::Cp437), utf8) << at;
    }
}

// A few characters of each, as their DOS manuals print them.
TEST(CodePages, KnowTheirLetters) {
    struct Case {
        CodePage codePage;
        const char* text;
        std::string bytes;
    };
    for (const Case& c : {Case{CodePage::Cp437, "Füße", "F\x81\xE1" "e"}, Case{CodePage::Cp850, "Ø à", "\x9D \x85"},
                          Case{CodePage::Cp852, "Łódź", "\x9D\xA2" "d\xAB"}, Case{CodePage::Cp866, "Привет", "\x8F\xE0\xA8\xA2\xA5\xE2"},
                          Case{CodePage::Cp737, "Ωμέγα", "\x97\xA3\xE2\x9A\x98"}}) {
        EXPECT_EQ(pc::fromUtf8(c.text, c.codePage), c.bytes) << c.text;
        EXPECT_EQ(pc::toUtf8(c.bytes, c.codePage), c.text);
    }
    EXPECT_EQ(pc::fromUtf8("Ж", CodePage::Cp437), "?");
    EXPECT_TRUE(pc::hasUnmappable("Ж", CodePage::Cp850));
}

TEST(CodePages, AreChosenByTheirNumbers) {
    for (CodePage codePage : pc::kCodePages) EXPECT_EQ(pc::codePageNumbered(std::to_string(pc::numberOf(codePage))), codePage);
    for (const char* wrong : {"", "1252", "866 ", "0866", "x"}) EXPECT_EQ(pc::codePageNumbered(wrong), std::nullopt) << wrong;
}

}  // namespace
