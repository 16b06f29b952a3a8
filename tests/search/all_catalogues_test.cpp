#include <gtest/gtest.h>

#include <string>

#include "dos/cp437.h"
#include "frame/program_state.h"
#include "pc/input.h"
#include "search/search.h"
#include "search/search_state.h"
#include "support/rig.h"
#include "search/archive_files.h"

using frame::Programm;

namespace {

using namespace searchtest;

TEST(AllCatalogues, OneBlockPerSearchedArchiveInSlotOrderThenTheEndLine) {
    rig::Rig r;
    r.prepareSecondStart();
    const std::string longLine = "WIN95 " + std::string(94, 'L');  // 100 characters
    writeArchive(r, 1, "ALPHA");
    writeCatalogue(r, "ALPHA", {"win95 tools", "nothing here", longLine});
    writeArchive(r, 2, "BETA");  // no catalogue: no block
    writeArchive(r, 3, "GAMMA");
    writeCatalogue(r, "GAMMA", {"no hit in this one"});
    writeArchive(r, 5, "DELTA");
    writeCatalogue(r, "DELTA", {"Win95 driver"});
    rig::writeFile(r.file("finde.dat"), "old result\r\n");
    rig::writeFile(r.file("finde.ein"), "old result\r\n");

    std::string countAfterSearch;
    std::uint8_t countAttr = 0;
    r.speaker().onTone([&](const pc::Tone&) {
        if (!countAfterSearch.empty()) return;
        countAfterSearch = rig::screenText(r.tk().screen(), 13, 26, 17);
        countAttr = r.tk().screen().attr(13, 27);
    });
    r.type("win 95");
    r.press(pc::key::Enter);
    r.runHandler(search::ALLEKATALOGE);

    const std::string expected = rig::crlf({kDoubleRule68, "win95 tools", longLine.substr(0, 80), kSingleRule68,
                                            footer("win95", "ALPHA"), kDoubleRule68,
                                            kDoubleRule68, kSingleRule68, footer("win95", "GAMMA"), kDoubleRule68,
                                            kDoubleRule68, "Win95 driver", kSingleRule68, footer("win95", "DELTA"), kDoubleRule68,
                                            endLine(58), ""});
    EXPECT_EQ(rig::readFile(r.file("finde.dat")), expected);
    EXPECT_FALSE(std::filesystem::exists(r.file("finde.ein")));
    EXPECT_EQ(countAfterSearch, " 3 mal vorhanden ");  // the running total over all archives
    EXPECT_EQ(countAttr, 0x5E);
    EXPECT_EQ(r.programm().state<search::SearchState>().WORT, "win95");
    EXPECT_EQ(r.text(3, 6 + 28, 13), " DATEI-SUCHE ");  // the viewer shows the result
}

// More hits than the viewer shows: counted to the end, written only up to the viewer's
// limit; the viewer then refuses the result as before.
TEST(AllCatalogues, HitsPastTheViewersLimitAreCountedNotWritten) {
    rig::Rig r;
    r.prepareSecondStart();
    writeArchive(r, 1, "ALPHA");
    writeCatalogue(r, "ALPHA", std::vector<std::string>(300, "win95 alpha"));
    writeArchive(r, 2, "BETA");
    writeCatalogue(r, "BETA", std::vector<std::string>(700, "win95 beta"));
    std::string countAfterSearch;
    r.speaker().onTone([&](const pc::Tone&) {
        if (countAfterSearch.empty()) countAfterSearch = rig::screenText(r.tk().screen(), 13, 26, 20);
    });
    bool refused = false;
    r.type("win95");
    r.press(pc::key::Enter);
    r.at([&](const pc::TextScreen& s) { refused = rig::findText(s, "Zu viele Fundstellen!").has_value(); });
    r.press(pc::key::Enter);
    r.runHandler(search::ALLEKATALOGE);

    EXPECT_EQ(countAfterSearch, " 1000 mal vorhanden ");
    EXPECT_TRUE(refused);
    const std::string result = rig::readFile(r.file("finde.dat"));
    std::size_t alpha = 0, beta = 0;
    for (std::size_t at = 0; (at = result.find("win95 alpha\r\n", at)) != std::string::npos; ++at) ++alpha;
    for (std::size_t at = 0; (at = result.find("win95 beta\r\n", at)) != std::string::npos; ++at) ++beta;
    EXPECT_EQ(alpha, 300u);
    EXPECT_EQ(beta, 150u);
    EXPECT_NE(result.find(footer("win95", "BETA")), std::string::npos);  // the blocks stay whole
    EXPECT_NE(result.find(endLine(58)), std::string::npos);
}

TEST(AllCatalogues, WithoutSearchedArchivesTheResultHoldsOnlyTheEndLine) {
    rig::Rig r;
    r.prepareSecondStart();
    writeArchive(r, 1, "ALPHA");               // no catalogue
    writeCatalogue(r, "STRAY", {"win95"});     // a catalogue of no slot
    r.type("win95");
    r.press(pc::key::Enter);
    r.runHandler(search::ALLEKATALOGE);
    EXPECT_EQ(rig::readFile(r.file("finde.dat")), rig::crlf({endLine(58), ""}));
}

TEST(AllCatalogues, ABlankTermCancelsWithoutFiles) {
    rig::Rig r;
    r.prepareSecondStart();
    writeArchive(r, 1, "ALPHA");
    writeCatalogue(r, "ALPHA", {"win95"});
    r.type("   ");
    r.press(pc::key::Enter);
    bool returned = false;
    r.runHandler([&](Programm& p) {
        search::ALLEKATALOGE(p);
        returned = true;
    });
    EXPECT_TRUE(returned);
    EXPECT_FALSE(std::filesystem::exists(r.file("finde.dat")));
    EXPECT_EQ(r.programm().state<search::SearchState>().WORT, "");
    EXPECT_FALSE(rig::findText(r.tk().screen(), "Bitte geben Sie den Suchbegriff ein:"));
}

TEST(AllCatalogues, WithoutAnyCatalogueTheCatalogueCheckAnswers) {
    rig::Rig r;
    r.prepareSecondStart();  // aktuell.cfg: "* LEER *"
    bool sawSearchWindow = true;
    r.at([&](const pc::TextScreen& s) {
        sawSearchWindow = rig::findText(s, "Bitte geben Sie den Suchbegriff ein:").has_value();
        EXPECT_TRUE(rig::findText(s, "Sie müssen erst Archive erstellen!"));
    });
    r.press(pc::key::Enter);
    r.runHandler(search::ALLEKATALOGE);
    EXPECT_FALSE(sawSearchWindow);
}

}  // namespace

namespace {

// On a shelf F5 searches every box in box order, and each footer names its archive as the
// command line does: "02/NAME".
TEST(AllCatalogues, OnAShelfEveryBoxIsSearchedAndEachBlockNamesItsBox) {
    rig::Rig r;
    const std::filesystem::path shelf = r.root() / "shelf";
    auto archiveIn = [&](const std::string& box, int slot, const std::string& name, const std::string& line) {
        std::string padded = name;
        padded.resize(8, ' ');
        rig::writeFile(shelf / box / ("!" + std::to_string(slot)), padded + "\r\n");
        rig::writeFile(shelf / box / (name + ".DAT"), line + "\r\n");
    };
    archiveIn("01", 1, "ALPHA", "doom in box one");
    archiveIn("01", 2, "BETA", "nothing");
    archiveIn("02", 1, "GAMMA", "DOOM in box two");
    archiveIn("10", 3, "DELTA", "doom ten");
    r.programm().dir = shelf / "02";
    r.programm().shelf = shelf;
    r.type("doom");
    r.press(pc::key::Enter);
    r.runHandler(search::ALLEKATALOGE);

    const std::string expected = rig::crlf({kDoubleRule68, "doom in box one", kSingleRule68, footer("doom", "01/ALPHA"), kDoubleRule68,
                                            kDoubleRule68, kSingleRule68, footer("doom", "01/BETA"), kDoubleRule68,
                                            kDoubleRule68, "DOOM in box two", kSingleRule68, footer("doom", "02/GAMMA"), kDoubleRule68,
                                            kDoubleRule68, "doom ten", kSingleRule68, footer("doom", "10/DELTA"), kDoubleRule68,
                                            endLine(58), ""});
    EXPECT_EQ(rig::readFile(shelf / "02" / "finde.dat"), expected);
    EXPECT_FALSE(std::filesystem::exists(shelf / "01" / "finde.dat"));
}

}  // namespace
