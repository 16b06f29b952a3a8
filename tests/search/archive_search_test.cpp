#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/cp437.h"
#include "frame/program_state.h"
#include "pc/input.h"
#include "search/archive_files.h"
#include "search/search.h"
#include "search/search_state.h"
#include "support/rig.h"

using frame::Programm;

namespace {

using namespace searchtest;

struct LayoutCase {
    const char* name;
    const char* term;
    std::vector<std::string> hits;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class ArchiveSearchLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ArchiveSearchLayout, FindeEinFramesTheHitsAndEndsWithTheEndLine) {
    const LayoutCase& c = GetParam();
    rig::Rig r;
    r.prepareSecondStart();
    writeArchive(r, 1, "CD1");
    writeLoaded(r, "CD1     ");
    const std::string longZip = "ZIP " + std::string(96, 'z');
    writeCatalogue(r, "CD1", {"pkzip 2.04g", "readme", longZip});
    rig::writeFile(r.file("finde.ein"), "an older result, longer than the new one\r\n");
    r.type(c.term);
    r.press(pc::key::Enter);
    r.runHandler([](Programm& p) {
        p.AKTUELL = "CD1     ";  // as F7 loads it: with the blanks of the name file
        search::NURARCHIV(p);
    });
    std::vector<std::string> lines{kDoubleRule69};
    lines.insert(lines.end(), c.hits.begin(), c.hits.end());
    for (const std::string& line : {kSingleRule69, footer(c.term, "CD1     "), kDoubleRule69, std::string(), endLine(57), std::string()})
        lines.push_back(line);
    EXPECT_EQ(rig::readFile(r.file("finde.ein")), rig::crlf(lines));
    EXPECT_EQ(r.programm().state<search::SearchState>().WORT, c.term);
}

INSTANTIATE_TEST_SUITE_P(Search, ArchiveSearchLayout,
                         ::testing::Values(LayoutCase{"hits", "zip", {"pkzip 2.04g", "ZIP " + std::string(76, 'z')}},
                                           LayoutCase{"no_hit", "arj", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ArchiveSearch, ALineOfMegabytesIsMatchedAtItsEndAndWrittenCut) {
    rig::Rig r;
    r.prepareSecondStart();
    writeArchive(r, 1, "CD1");
    writeCatalogue(r, "CD1", {"readme", std::string(3 * 1024 * 1024, 'x') + "Akisoft", "akisoft 2"});
    r.type("AKISOFT");
    r.press(pc::key::Enter);
    r.runHandler([](Programm& p) {
        p.AKTUELL = "CD1";
        search::NURARCHIV(p);
    });
    EXPECT_EQ(rig::readFile(r.file("finde.ein")),
              rig::crlf({kDoubleRule69, std::string(80, 'x'), "akisoft 2", kSingleRule69, footer("AKISOFT", "CD1"),
                         kDoubleRule69, "", endLine(57), ""}));
}

TEST(ArchiveSearch, TheFieldStartsWithTheTermTheSearchOverAllArchivesUsed) {
    rig::Rig r;
    r.prepareSecondStart();
    writeArchive(r, 1, "CD1");
    writeCatalogue(r, "CD1", {"WIN95 drivers"});
    r.type("WIN 95");
    r.press(pc::key::Enter);
    r.press(pc::key::Esc);  // leaves the viewer of the first search
    std::string field;
    r.at([&](const pc::TextScreen& s) { field = rig::screenText(s, 12, 26, 25); });
    r.press(pc::key::Enter);
    r.runHandler([](Programm& p) {
        p.AKTUELL = "CD1";
        search::ALLEKATALOGE(p);
        search::NURARCHIV(p);
    });
    EXPECT_EQ(field, "WIN95" + std::string(20, ' '));
    EXPECT_EQ(rig::readFile(r.file("finde.ein")),
              rig::crlf({kDoubleRule69, "WIN95 drivers", kSingleRule69, footer("WIN95", "CD1"), kDoubleRule69, "", endLine(57), ""}));
}

TEST(ArchiveSearch, NoArchiveLoadedLeadsToTheMessageEvenBesideOtherCatalogues) {
    rig::Rig r;
    r.prepareSecondStart();  // aktuell.cfg: "* LEER *"
    writeArchive(r, 1, "CD1");
    writeCatalogue(r, "CD1", {"anything"});
    rig::writeFile(r.file("xLEERx.dat"), "a name a pattern *LEER* would match\r\n");
    bool message = false;
    r.at([&](const pc::TextScreen& s) { message = rig::findText(s, "Sie müssen erst Archive erstellen!").has_value(); });
    r.press(pc::key::Enter);
    r.runHandler([](Programm& p) {
        p.AKTUELL = "*LEER*";
        search::NURARCHIV(p);
    });
    EXPECT_TRUE(message);
    EXPECT_FALSE(std::filesystem::exists(r.file("finde.ein")));
}

}  // namespace

namespace {

// With another code page chosen for the screen, the term typed in it finds its letters in
// either case.
TEST(ArchiveSearch, FoldsTheLettersOfTheScreensCodePage) {
    const auto cp866 = [](const char* utf8) { return pc::fromUtf8(utf8, pc::CodePage::Cp866); };
    rig::Rig r;
    r.prepareSecondStart();
    writeArchive(r, 1, "CD1");
    writeLoaded(r, "CD1     ");
    writeCatalogue(r, "CD1", {cp866("TETRIS.ZIP   ТЕТРИС, игра"), cp866("DOOM.ZIP     Дум")});
    for (char ch : cp866("тетрис")) r.press(pc::charKey(static_cast<std::uint8_t>(ch)));
    r.press(pc::key::Enter);
    r.runHandler([](Programm& p) {
        p.codePage = pc::CodePage::Cp866;
        p.AKTUELL = "CD1     ";
        search::NURARCHIV(p);
    });
    const std::string result = rig::readFile(r.file("finde.ein"));
    EXPECT_NE(result.find(cp866("TETRIS.ZIP   ТЕТРИС, игра")), std::string::npos);
    EXPECT_EQ(result.find("DOOM.ZIP"), std::string::npos);
}

}  // namespace
