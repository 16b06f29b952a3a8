#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dos/cp437.h"
#include "dos/io.h"
#include "dos/case_blind_finder.h"
#include "dos/line_scan.h"
#include "support/rig.h"

namespace {

struct MatchCase {
    const char* name;
    const char* text;  // UTF-8, converted to code page 437
    const char* term;
    bool found;
};

void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }

class CaseBlindMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(CaseBlindMatch, FollowsTheProgramsUpperCasing) {
    const MatchCase& c = GetParam();
    const std::string text = dos::cp437(c.text);
    const dos::CaseBlindFinder finder(dos::cp437(c.term));
    EXPECT_EQ(finder.foundIn(text), c.found);
    // The vector scan and the byte-wise tail must agree wherever the text stands.
    const std::string padded = std::string(37, '.') + text + std::string(21, '.');
    EXPECT_EQ(finder.foundIn(padded), c.found);
}

INSTANTIATE_TEST_SUITE_P(
    Finder, CaseBlindMatch,
    ::testing::Values(MatchCase{"ascii", "Corel Draw 5.0", "coreL", true},
                      MatchCase{"umlauts", "GRÖßE ÄRGER ÜBER", "größe ärger über", true},
                      MatchCase{"accents", "ÉCOLE NIÑO ÅR ÇA", "école niño år ça", true},
                      MatchCase{"upper_term_lower_text", "größe", "GRÖßE", true},
                      MatchCase{"sharp_s_only_itself", "GROSSE", "große", false},
                      MatchCase{"ss_is_not_sharp_s", "große", "grosse", false},
                      MatchCase{"other_letters_keep_case", "ÆON", "æon", false},
                      MatchCase{"dot_is_literal", "README.TXT", "E.T", true},
                      MatchCase{"no_wildcards", "ABC", "A?C", false},
                      MatchCase{"term_longer_than_text", "AB", "ABC", false},
                      MatchCase{"at_the_very_end", "the last word", "WORD", true},
                      MatchCase{"one_byte_term", "xyz", "Z", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The lines a scan reports for a text file of the given bytes, each cut to the hold.
std::vector<std::string> scan(const std::string& bytes, const std::string& term, std::size_t hold = 80,
                              std::size_t bufferSize = 256 * 1024) {
    rig::TempDir dir;
    rig::writeFile(dir.path() / "CAT.DAT", bytes);
    auto reader = dos::openHostFile(dir.path() / "CAT.DAT", "CAT.DAT");
    std::vector<std::string> hits;
    dos::scanLines(*reader, dos::CaseBlindFinder(term), [&](const dos::FoundLine& line) {
        EXPECT_TRUE(line.whole || line.start.size() == hold);
        EXPECT_LE(line.start.size(), hold);
        hits.emplace_back(line.start);
        return true;
    }, hold, bufferSize);
    return hits;
}

TEST(LineScan, ReportsMatchingLinesOnceEachWithoutTheirLineEnds) {
    const std::string bytes = "zip one\r\nnothing\r\nZIP two zip\nzip after LF\rzip after CR\r\n\r\nlast zip";
    EXPECT_EQ(scan(bytes, "ZIP"),
              (std::vector<std::string>{"zip one", "ZIP two zip", "zip after LF", "zip after CR", "last zip"}));
}

TEST(LineScan, StopsAtTheFirstEndOfTextMark) {
    const std::string bytes = "a zip\r\nthe zip before\x1A" "zip after the mark\r\n";
    EXPECT_EQ(scan(bytes, "zip"), (std::vector<std::string>{"a zip", "the zip before"}));
}

TEST(LineScan, CutsLinesToEightyCharactersButSearchesThemWhole) {
    const std::string longLine = std::string(100, 'x') + "TERM";
    const auto hits = scan("short TERM\r\n" + longLine + "\r\n", "term");
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], "short TERM");
    EXPECT_EQ(hits[1], std::string(80, 'x'));
}

TEST(LineScan, ALineOfMegabytesIsSearchedToItsEndAndOnlyItsStartIsKept) {
    const std::string longLine = "E:\\" + std::string(3 * 1024 * 1024, 'x') + "\\DOOM.ZIP";
    rig::TempDir dir;
    rig::writeFile(dir.path() / "LISTE", "E:\\A.ZIP\r\n" + longLine + "\r\nE:\\DOOM.ZIP\r\n");
    std::vector<std::pair<std::string, bool>> hits;
    dos::scanLines(dir.path() / "LISTE", "LISTE", "\\doom.zip", [&](const dos::FoundLine& line) {
        hits.emplace_back(std::string(line.start), line.whole);
        return true;
    });
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], std::make_pair(longLine.substr(0, dos::kLineHold), false));
    EXPECT_EQ(hits[1], std::make_pair(std::string("E:\\DOOM.ZIP"), true));
}

TEST(LineScan, TheVisitorEndsTheScan) {
    std::vector<std::string> seen;
    rig::TempDir dir;
    rig::writeFile(dir.path() / "LISTE", "E:\\X\\DOOM.ZIP\r\nE:\\Y\\DOOM.ZIP\r\n");
    dos::scanLines(dir.path() / "LISTE", "LISTE", "\\DOOM.ZIP", [&](const dos::FoundLine& line) {
        seen.emplace_back(line.start);
        return false;
    });
    EXPECT_EQ(seen, std::vector<std::string>{"E:\\X\\DOOM.ZIP"});
}

TEST(LineScan, SmallBufferGivesTheSameHitsAsALargeOne) {
    // Lines longer than the buffer, matches across buffer ends, and many short lines.
    std::string bytes;
    for (int i = 0; i < 50; ++i) {
        bytes += "line " + std::to_string(i) + (i % 7 == 0 ? " Needle" : " hay") + "\r\n";
        if (i % 10 == 3) bytes += std::string(700 + i, 'h') + "neeDLE" + std::string(300, 'h') + "\r\n";
        if (i % 10 == 5) bytes += std::string(1000, 'n') + "\r\n";
    }
    bytes += std::string(900, 'q') + "NEEDLE";  // the last line, without a line end
    const auto whole = scan(bytes, "needle");
    EXPECT_EQ(whole.size(), 8u + 5u + 1u);
    for (std::size_t buffer : {170u, 171u, 200u, 333u, 1024u}) EXPECT_EQ(scan(bytes, "needle", 80, buffer), whole) << buffer;
}

}  // namespace
