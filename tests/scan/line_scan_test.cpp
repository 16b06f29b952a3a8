#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "dos/cp437.h"
#include "dos/io.h"
#include "scan/case_blind_finder.h"
#include "scan/line_scan.h"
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

// The vector scans of every width this processor has, and the byte-wise search (1).
constexpr std::size_t kVectorWidths[] = {64, 32, 16, 1};

TEST_P(CaseBlindMatch, FollowsTheProgramsUpperCasing) {
    const MatchCase& c = GetParam();
    const std::string text = dos::cp437(c.text);
    for (const std::size_t width : kVectorWidths) {
        const scan::CaseBlindFinder finder(dos::cp437(c.term), width);
        EXPECT_EQ(finder.foundIn(text), c.found) << "vector width " << width;
        // The vector scan and the byte-wise tail must agree wherever the text stands.
        for (const std::size_t pad : {37, 101, 150})
            EXPECT_EQ(finder.foundIn(std::string(pad, '.') + text + std::string(21, '.')), c.found)
                << "vector width " << width << ", after " << pad;
    }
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

// The search for the term or the end-of-text mark, whichever comes first, with the text at
// every place relative to the vector width and the rounds of two vectors, so the vector
// scans and the byte-wise tail all meet the term and the mark.
TEST(CaseBlindFinder, FindsTheTermOrTheMarkWhicheverComesFirst) {
    struct Case {
        const char* term;  // "zip" is looked for by its first byte, "akisoft" by its third
        const char* text;
        std::size_t expected;  // where the find stops; the text's size for nothing
    };
    const Case cases[] = {{"zip", "a ZIP b \x1A", 2},      {"zip", "a \x1A ZIP", 2},   {"zip", "zi\x1Ap zip", 2},
                          {"zip", "nothing", 7},           {"zip", "\x1A", 0},         {"zip", "z\x1A", 1},
                          {"zip", "zi", 2},                {"akisoft", "\x1A akisoft", 0}, {"akisoft", "a\x1A", 1},
                          {"akisoft", "AKISOFT\x1A", 0},   {"akisoft", "akis\x1Aoft", 4},  {"akisoft", "x AkiSoft", 2},
                          {"grösse", "GRÖSSE \x1A", 0},    {"grösse", "GR\x1AÖSSE", 2}};
    for (const std::size_t width : kVectorWidths) {
        for (const Case& c : cases) {
            const scan::CaseBlindFinder finder(dos::cp437(c.term), width);
            const std::string body = dos::cp437(c.text);
            const bool nothing = c.expected == body.size();
            for (std::size_t pad = 0; pad < 270; pad += 3) {
                const std::string text = std::string(pad, '.') + body + std::string(150 + pad % 7, '.');
                const char* at = finder.findOrMark(text.data(), text.data() + text.size(), '\x1A');
                EXPECT_EQ(static_cast<std::size_t>(at - text.data()), nothing ? text.size() : pad + c.expected)
                    << c.term << " in " << c.text << " after " << pad << ", vector width " << width;
            }
        }
    }
}

// The lines a scan reports for a text file of the given bytes, each cut to the hold.
std::vector<std::string> scan(const std::string& bytes, const std::string& term, std::size_t hold = 80,
                              std::size_t bufferSize = 256 * 1024) {
    rig::TempDir dir;
    rig::writeFile(dir.path() / "CAT.DAT", bytes);
    auto reader = dos::openHostFile(dir.path() / "CAT.DAT", "CAT.DAT");
    std::vector<std::string> hits;
    scan::scanLines(*reader, scan::CaseBlindFinder(term), [&](const scan::FoundLine& line) {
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

TEST(LineScan, TheMarkEndsTheTextWhereverItStands) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> hits;
    };
    const std::string longLine(3000, 'x');
    const std::vector<Case> cases = {
        {"in_a_found_line_after_the_term", "zip a\r\nzip b\x1A zip c\r\nzip d\r\n", {"zip a", "zip b"}},
        {"before_the_term_in_its_line", "zip a\r\nb\x1A zip\r\n", {"zip a"}},
        {"after_the_last_line_end", "zip a\r\n\x1Azip", {"zip a"}},
        {"in_a_long_line_after_the_term", "zip " + longLine + "\x1A" + longLine + "\r\nzip", {"zip " + longLine.substr(0, 76)}},
        {"in_a_long_line_before_the_term", longLine + "\x1A" + longLine + "zip\r\nzip", {}},
        {"in_a_short_line_at_the_end_of_a_full_buffer", "x\x1A" + longLine + "zip", {}},
    };
    for (const Case& c : cases)
        for (std::size_t buffer : {170u, 1024u, 256u * 1024u}) EXPECT_EQ(scan(c.bytes, "zip", 80, buffer), c.hits) << c.name << " " << buffer;
}

TEST(LineScan, ATermHoldingALineEndOrTheMarkFindsNothing) {
    for (const char* term : {"a\r\nb", "a\nb", "a\x1A"}) EXPECT_TRUE(scan("a\r\nb\r\na\nb\r\na\x1A", term).empty()) << term;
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
    scan::scanLines(dir.path() / "LISTE", "LISTE", "\\doom.zip", [&](const scan::FoundLine& line) {
        hits.emplace_back(std::string(line.start), line.whole);
        return true;
    });
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], std::make_pair(longLine.substr(0, scan::kLineHold), false));
    EXPECT_EQ(hits[1], std::make_pair(std::string("E:\\DOOM.ZIP"), true));
}

TEST(LineScan, TheVisitorEndsTheScan) {
    std::vector<std::string> seen;
    rig::TempDir dir;
    rig::writeFile(dir.path() / "LISTE", "E:\\X\\DOOM.ZIP\r\nE:\\Y\\DOOM.ZIP\r\n");
    scan::scanLines(dir.path() / "LISTE", "LISTE", "\\DOOM.ZIP", [&](const scan::FoundLine& line) {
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
