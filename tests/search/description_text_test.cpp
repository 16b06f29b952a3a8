#include "search/description_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "support/piece_reader.h"

namespace {

using rig::PieceReader;

std::string converted(const std::string& descriptIon, std::size_t piece = 1 << 20, std::size_t readSize = 4096) {
    auto lines = search::descriptIonLines(std::make_unique<PieceReader>(descriptIon, piece));
    std::string out, buffer(readSize, '\0');
    while (std::size_t n = lines->read(buffer.data(), buffer.size())) out.append(buffer, 0, n);
    return out;
}

// A DESCRIPT.ION as 4DOS and the file managers after it write one: short names, a quoted
// long name with blanks, umlauts in code page 437, a CR LF file.
const std::string kDescriptIon =
    "DOOM.ZIP Doom 1.9, das Original\r\n"
    "\"Commander Keen Episode 4.zip\" Keen 4: Secret of the Oracle\r\n"
    "README.TXT Lies mich zuerst \x84\x94\x81\r\n"
    "\"kurz.txt\" Quoted short name\r\n";

TEST(DescriptIon, EachEntryBecomesANamePaddedToTwelveABlankAndTheDescription) {
    const std::string expected =
        "DOOM.ZIP     Doom 1.9, das Original\r\n"
        "Commander Keen Episode 4.zip Keen 4: Secret of the Oracle\r\n"
        "README.TXT   Lies mich zuerst \x84\x94\x81\r\n"
        "kurz.txt     Quoted short name\r\n";
    EXPECT_EQ(converted(kDescriptIon), expected);
    for (std::size_t piece : {1u, 2u, 7u, 64u})
        for (std::size_t readSize : {1u, 5u, 4096u}) EXPECT_EQ(converted(kDescriptIon, piece, readSize), expected) << piece << " " << readSize;
}

TEST(DescriptIon, LineEndsBlanksAndTheEndOfText) {
    struct Case {
        const char* what;
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"bare LF, bare CR, no end", "A.ZIP a\nB.ZIP b\rC.ZIP c", "A.ZIP        a\r\nB.ZIP        b\r\nC.ZIP        c\r\n"},
        {"empty and blank lines left out", "\r\n   \r\nA.ZIP a\r\n\r\n\t\r\n", "A.ZIP        a\r\n"},
        {"tabs and several blanks before the description", "A.ZIP \t  a  b \r\n", "A.ZIP        a  b \r\n"},
        {"a name without description", "A.ZIP\r\n\"Long Name\"\r\n", "A.ZIP        \r\nLong Name    \r\n"},
        {"a name of twelve and more", "ABCDEFGH.ZIP x\r\nABCDEFGHI.ZIP y\r\n", "ABCDEFGH.ZIP x\r\nABCDEFGHI.ZIP y\r\n"},
        {"0x1A ends the text", "A.ZIP a\x1A" "B.ZIP b\r\n", "A.ZIP        a\r\n"},
        {"an unclosed quote is a name to the line end", "\"Long Name\r\nB b\r\n", "Long Name    \r\nB            b\r\n"},
        {"nothing", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(converted(c.in), c.out) << c.what;
}

TEST(DescriptIon, ALineLongerThanABlockComesWhole) {
    const std::string description(3 << 20, 'x');
    const std::string out = converted("BIG.ZIP " + description + "\r\nNEXT.ZIP n\r\n", 65536, 65536);
    EXPECT_EQ(out, "BIG.ZIP      " + description + "\r\nNEXT.ZIP     n\r\n");
}

TEST(Diz, FirstLineBesideTheNameFurtherLinesIndentedByThirteen) {
    struct Case {
        const char* what;
        std::string name;
        std::string diz;
        std::string out;
    };
    const Case cases[] = {
        {"several lines, an empty one left out", "DOOM.ZIP", "\xDA\xC4 DOOM v1.9\r\nThe shareware episode\r\n\r\n  id Software  \r\n",
         "DOOM.ZIP     \xDA\xC4 DOOM v1.9\r\n"
         "             The shareware episode\r\n"
         "               id Software  \r\n"},
        {"LF and CR line ends, no last line end", "A.LZH", "one\ntwo\rthree", "A.LZH        one\r\n             two\r\n             three\r\n"},
        {"leading empty lines", "A.ZIP", "\r\n \r\nfirst\r\n", "A.ZIP        first\r\n"},
        {"0x1A ends it", "A.ZIP", "one\r\n\x1A" "garbage\r\n", "A.ZIP        one\r\n"},
        {"a long name", "LONGERNAME.ZIP", "x", "LONGERNAME.ZIP x\r\n"},
        {"no text at all", "A.ZIP", "\r\n  \r\n", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(search::dizLines(c.name, c.diz), c.out) << c.what;
}

}  // namespace
