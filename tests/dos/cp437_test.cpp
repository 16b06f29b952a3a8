/*
 * Checks the conversion between UTF-8 and code page 437 and the helpers that work on its single
 * bytes: upper case, blanks, case-blind search and glyphs for display. The literals here are
 * UTF-8, so text with umlauts passes through cp437() before a helper sees it.
 */
#include "dos/cp437.h"

#include <gtest/gtest.h>

namespace {

using dos::cp437;

TEST(Cp437, UpcaseChangesOnlyLettersAndTheSevenPairs) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"pegasus", "PEGASUS"},  {"Win 95", "WIN 95"},  {"äöüéñåç", "ÄÖÜÉÑÅÇ"}, {"ÄÖÜ", "ÄÖÜ"},
        {"straße", "STRAßE"},    {"àèâ", "àèâ"},         {"!1.*", "!1.*"},       {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(dos::upcase(cp437(c.in)), cp437(c.out)) << c.in;
}

TEST(Cp437, RemoveBlanksAndTrim) {
    EXPECT_EQ(dos::removeBlanks("WIN 95"), "WIN95");
    EXPECT_EQ(dos::removeBlanks("* LEER *"), "*LEER*");
    EXPECT_EQ(dos::removeBlanks("  PEGASUS "), "PEGASUS");
    EXPECT_EQ(dos::removeBlanks("   "), "");
    EXPECT_EQ(dos::trimRight("PEGASUS "), "PEGASUS");
    EXPECT_EQ(dos::trimRight(" A B  "), " A B");
    EXPECT_EQ(dos::trimRight("   "), "");
}

TEST(Cp437, SubstringTestIsCaseBlind) {
    EXPECT_TRUE(dos::containsCaseBlind("E:\\BBS\\files.bbs", "FILES.BBS"));
    EXPECT_TRUE(dos::containsCaseBlind(cp437("Übersicht über Spiele"), cp437("ÜBER")));
    EXPECT_TRUE(dos::containsCaseBlind("anything", ""));
    EXPECT_FALSE(dos::containsCaseBlind("DOOM.ZIP", "DOOM2"));
}

TEST(Cp437, Utf8RoundTripAndUnmappableCharacters) {
    EXPECT_EQ(cp437("Löschen"), "L\x94schen");
    EXPECT_EQ(cp437("muß"), "mu\xE1");
    EXPECT_EQ(cp437("▒║►"), "\xB1\xBA\x10");
    // The three UTF-8 bytes of the euro sign become one question mark.
    EXPECT_EQ(cp437("Café €5"), "Caf\x82 ?5");
    // The literal is split because b would otherwise count as a hex digit of \xFF.
    EXPECT_EQ(cp437("a\xFF" "b"), "a?b");  // broken UTF-8
    EXPECT_EQ(dos::cp437ToUtf8("L\x94schen \xB1"), "Löschen ▒");
    // Each upper byte must come back as itself, so no two may share a character. The counter is an
    // int because an unsigned char would never pass 0xFF.
    for (int b = 0x80; b <= 0xFF; ++b) {
        const std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(dos::utf8ToCp437(dos::cp437ToUtf8(byte)), byte) << b;
    }
    EXPECT_TRUE(dos::hasUnmappable("preis €"));
    // A question mark that really stands in the text must not be taken for a replaced character.
    EXPECT_FALSE(dos::hasUnmappable("Größe?"));
}

TEST(Cp437, GlyphsForDisplay) {
    EXPECT_EQ(dos::glyph(0x00), U' ');
    EXPECT_EQ(dos::glyph(0x01), U'☺');
    EXPECT_EQ(dos::glyph(0x10), U'►');
    EXPECT_EQ(dos::glyph(0x18), U'↑');
    EXPECT_EQ(dos::glyph('A'), U'A');
    EXPECT_EQ(dos::glyph(0x7F), U'⌂');
    EXPECT_EQ(dos::glyph(0xE1), U'ß');
    EXPECT_EQ(dos::glyph(0xB1), U'▒');
    EXPECT_EQ(dos::glyph(0xFF), U' ');
}

}  // namespace
