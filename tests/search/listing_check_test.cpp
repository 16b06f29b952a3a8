#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "dos/io.h"
#include "dos/text_file.h"
#include "search/catalogue_sources.h"
#include "search/listing_check.h"

namespace {

bool fastCheck(const std::string& text, std::size_t block) {
    dos::MemoryReader reader(text);
    return search::sourcesNamedIn(reader, block).any();
}

// The rule itself, line by line.
bool lineByLine(const std::string& text) {
    dos::MemoryReader reader(text);
    dos::LineReader lines(reader);
    std::string line;
    while (lines.next(line))
        if (search::sourceNamed(line)) return true;
    return false;
}

struct CheckCase {
    const char* name;
    std::string text;
    bool names;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class ListingCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ListingCheck, FindsWhatTheRuleFindsWhateverTheBlockSize) {
    const CheckCase& c = GetParam();
    ASSERT_EQ(lineByLine(c.text), c.names);  // the case is read right
    for (std::size_t block : {26u, 27u, 40u, 128u * 1024u}) EXPECT_EQ(fastCheck(c.text, block), c.names) << block;
}

const std::string kLong(100, 'x');

INSTANTIATE_TEST_SUITE_P(
    Cases, ListingCheck,
    ::testing::Values(CheckCase{"files_bbs_anywhere", "E:\\A\\X.TXT\r\nE:\\MYfiles.bbsX\\Y.TXT\r\n", true},
                      CheckCase{"descript_ion_as_name", "E:\\A\\X.TXT\r\nE:\\A\\descript.ion\r\n", true},
                      CheckCase{"descript_ion_alone", "descript.ion", true},
                      CheckCase{"descript_ion_inside_a_name", "E:\\A\\XDESCRIPT.ION\r\n", false},
                      CheckCase{"archive_by_its_suffix", "E:\\A\\X.TXT\nE:\\A\\DOOM.zip\n", true},
                      CheckCase{"short_suffix", "E:\\A\\Z.7z\r", true},
                      CheckCase{"a_folder_named_like_a_suffix", "E:\\A\\.ZIP\r\nE:/B/.CAB\r\n", false},
                      CheckCase{"suffix_alone", ".ZIP\r\n", false},
                      CheckCase{"suffix_before_the_end", "E:\\A\\X.ZIP.TXT\r\n", false},
                      CheckCase{"arj_is_one", "E:\\A\\X.ARJ\r\n", true},
                      CheckCase{"pak_is_one", "E:\\A\\x.pak\r\n", true},
                      CheckCase{"tar_is_none", "E:\\A\\X.TAR\r\n", false},
                      CheckCase{"after_the_end_mark", "E:\\A\\X.TXT\r\n\x1A" "E:\\A\\FILES.BBS\r\n", false},
                      CheckCase{"the_line_before_the_mark", "E:\\A\\X.ZIP\x1A", true},
                      CheckCase{"long_line_ending_in_an_archive", "E:\\" + kLong + kLong + "\\" + kLong + ".LZH\r\n", true},
                      CheckCase{"long_line_ending_in_descript_ion", "E:\\" + kLong + kLong + "\\DESCRIPT.ION", true},
                      CheckCase{"long_name_ending_in_descript_ion", "E:\\" + kLong + kLong + "DESCRIPT.ION", false},
                      CheckCase{"files_bbs_across_blocks", std::string(20, 'x') + "FILES.BBS" + kLong, true},
                      CheckCase{"nothing", "E:\\A\\X.TXT\r\nE:\\B\r\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Texts made of the pieces the rule looks at, in every order a fixed generator gives.
TEST(ListingCheck, AgreesWithTheRuleLineByLineOnMixedPieces) {
    const std::vector<std::string> pieces = {"E:\\", "A", "\\", "/", ".", "ZIP", "7Z", "zip", "FILES.", "BBS",
                                             "DESCRIPT.ION", "descript", ".ion", "\r", "\n", "\r\n", "\x1A", "XYZ"};
    unsigned state = 7;
    auto next = [&] {
        state = state * 1103515245u + 12345u;
        return (state >> 8) & 0xFFFF;
    };
    int named = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        for (unsigned n = 1 + next() % 12; n > 0; --n) text += pieces[next() % pieces.size()];
        const bool expected = lineByLine(text);
        named += expected;
        for (std::size_t block : {26u, 31u, 64u}) ASSERT_EQ(fastCheck(text, block), expected) << "\"" << text << "\" " << block;
    }
    EXPECT_GT(named, 100);  // both answers occur often
    EXPECT_LT(named, 2900);
}

}  // namespace

namespace {

using search::SourceName;
using Rule = SourceName::Rule;

// What the fast pass cannot tell is refused before it is built: a name at a line's end
// without a dot, in lower case, with a separator, or longer than its tail.
constexpr std::array<SourceName, 1> kNoDot = {{{Rule::Suffix, "ZIP"}}};
constexpr std::array<SourceName, 1> kLowerCase = {{{Rule::WholeName, "files.bbs"}}};
constexpr std::array<SourceName, 1> kSeparator = {{{Rule::Anywhere, "A\\FILES.BBS"}}};
constexpr std::array<SourceName, 2> kFine = {{{Rule::Anywhere, "FILES"}, {Rule::Suffix, ".ARJ"}}};
static_assert(!search::fastPassCanTell(kNoDot));
static_assert(!search::fastPassCanTell(kLowerCase));
static_assert(!search::fastPassCanTell(kSeparator));
static_assert(search::fastPassCanTell(kFine));

// A kind the table gains is seen by the fast pass without a word of its own.
TEST(ListingCheck, TellsEveryNameItIsGiven) {
    dos::MemoryReader reader("E:\\A\\X.TXT\r\nE:\\B\\GAME.ARJ\r\nE:\\C\\my_files.txt\r\n");
    const auto found = search::namesInListing(reader, kFine, [](search::NameSet) { return false; });
    EXPECT_EQ(found, 0b11u);
}

// A name looked for anywhere is found at every place a line may hold it, whether or not the
// name has a byte that only itself upper-cases to (the dot of FILES.BBS).
TEST(ListingCheck, FindsANameAnywhereInALine) {
    struct Case {
        std::string_view name, line;
        bool found;
    };
    const std::vector<Case> cases = {
        {"FILES.BBS", "files.bbs", true},          {"FILES.BBS", "E:\\A\\MyFiles.Bbs.OLD", true},
        {"FILES.BBS", ".FILES.FILES.BBS", true},   {"FILES.BBS", "E:\\FILES.BB", false},
        {"FILES.BBS", "E:\\FILESXBBS.TXT", false}, {"FILES.BBS", "ILES.BBS", false},
        {"FILES", "E:\\A\\myfiles", true},         {"FILES", "E:\\FILE\\S", false},
        {"\x8E" "DER", "E:\\\x84" "der", true},    {"\x8E" "DER", "E:\\ADER", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(search::lineNames({Rule::Anywhere, c.name}, c.line), c.found) << c.name << " in " << c.line;
}

}  // namespace
