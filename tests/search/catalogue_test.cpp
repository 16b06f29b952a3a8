#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "dos/cp437.h"
#include "frame/program_state.h"
#include "pc/input.h"
#include "search/archive_files.h"
#include "search/catalogue_rig.h"
#include "search/catalogue_check.h"
#include "support/rig.h"

using frame::Programm;

namespace {

using namespace searchtest;
namespace fs = std::filesystem;

TEST(CatalogueCheck, NoArchiveLoadedOnlySaysSo) {
    rig::Rig r;
    r.prepareSecondStart();  // aktuell.cfg: "* LEER *"
    Seen seen;
    seen.expect(r);
    r.press(pc::key::Enter);
    runCheck(r, "*LEER*");
    EXPECT_TRUE(seen.shows(0, "Sie müssen erst Archive erstellen!"));
    EXPECT_TRUE(seen.shows(0, "Wählen Sie den Menüpunkt <F8>"));
    EXPECT_TRUE(r.tones().empty());
}

TEST(CatalogueCheck, AnExistingCatalogueEndsTheCheckSilently) {
    rig::Rig r;
    r.prepareSecondStart();
    writeArchive(r, 1, "CD1", {"E:\\FILES.BBS"});
    writeLoaded(r, "CD1     ");
    writeCatalogue(r, "CD1", {"x"});
    EXPECT_FALSE(r.runHandler([](Programm& p) {
        p.AKTUELL = "CD1     ";
        search::LIESNICHT(p);
    }));
    EXPECT_TRUE(r.tones().empty());
}

TEST(CatalogueCheck, AListingWithoutFilesBbsBlanksTheButtonsAndSaysSo) {
    rig::Rig r;
    r.prepareSecondStart();
    writeArchive(r, 1, "CD1", {"E:\\README.TXT", "E:\\DOS\\FILES.TXT"});
    writeLoaded(r, "CD1     ");
    Seen seen;
    seen.expect(r);
    r.press(pc::key::Enter);
    runCheck(r);
    EXPECT_TRUE(seen.shows(0, "CD enthält keine Dateien mit Namen FILES.BBS"));
    EXPECT_TRUE(seen.shows(0, "Katalog-Erstellung nicht möglich!"));
    const pc::TextScreen& s = r.tk().screen();
    for (int row : {6, 8, 10, 12}) {
        EXPECT_EQ(s.cell(row, 34), (pc::Cell{' ', 0x77})) << row;
        EXPECT_EQ(s.cell(row, 77), (pc::Cell{' ', 0x77})) << row;
    }
    EXPECT_FALSE(fs::exists(r.file("CD1.DAT")));
}

class OfferDeclined : public ::testing::TestWithParam<std::uint16_t> {};

TEST_P(OfferDeclined, LeavesNoFileAndClosesTheWindow) {
    rig::Rig r;
    r.prepareSecondStart();
    writeArchive(r, 1, "CD1", {"E:\\MYFILES.BBS"});  // matched as a substring
    writeLoaded(r, "CD1     ");
    rig::writeFile(r.drive('E') / "MYFILES.BBS", "a\r\n");
    Seen seen;
    for (int box = 0; box < 4; ++box) {
        seen.expect(r);
        r.press(box < 3 ? pc::key::Enter : GetParam());
    }
    int windowsBefore = 0, windowsAfter = 0;
    r.runHandler([&](Programm& p) {
        p.AKTUELL = "CD1";
        windowsBefore = p.tk.windowCount();
        search::LIESNICHT(p);
        windowsAfter = p.tk.windowCount();
    });
    EXPECT_TRUE(seen.shows(0, "WICHTIGER HINWEIS"));
    EXPECT_TRUE(seen.shows(1, "SUCHE NACH FILES.BBS-DATEIEN"));
    EXPECT_TRUE(seen.shows(2, "CD1-CD"));
    EXPECT_TRUE(seen.shows(2, "Ja, solche Katalog-Dateien gibt es"));
    EXPECT_TRUE(seen.shows(3, " Katalog-Erstellung "));
    EXPECT_TRUE(seen.shows(3, "Soll ich einen Katalog"));
    EXPECT_EQ(windowsAfter, windowsBefore);
    EXPECT_NE(r.tk().screen().attr(17, 4), 0x5F);
    EXPECT_FALSE(fs::exists(r.file("CD1.DAT")));
    EXPECT_EQ(r.tones().size(), 40u);  // two sweeps, none after the answer
}

INSTANTIATE_TEST_SUITE_P(Search, OfferDeclined, ::testing::Values(pc::charKey('n'), pc::key::Esc));

TEST(CatalogueBuild, JoinsEveryFilesBbsOfTheListingFromTheDrive) {
    rig::Rig r;
    r.prepareSecondStart();
    const fs::path e = r.drive('E');
    rig::writeFile(e / "A" / "FILES.BBS", "a1\r\na2\r\n\x1A" "after the mark\r\n");
    rig::writeFile(e / "B C" / "files.bbs", "b1 in a directory with a blank\r\n");
    rig::writeFile(e / "D" / "FILES.BBS", "d1 without a line end");
    rig::writeFile(e / "A" / "X.ZIP", "PK");
    writeArchive(r, 1, "CD1",
                 {"E:\\A", "E:\\B C", "E:\\D", "E:\\A\\FILES.BBS", "E:\\A\\X.ZIP", "E:\\B C\\FILES.BBS", "E:\\D\\FILES.BBS"});
    writeLoaded(r, "CD1     ");
    rig::writeFile(r.file("filli.7"), "left by an older build");
    Seen seen;
    acceptOffer(r, seen, 3);
    runCheck(r, "CD1     ");

    EXPECT_EQ(rig::readFile(r.file("CD1.DAT")), "a1\r\na2\r\nb1 in a directory with a blank\r\nd1 without a line end\x1A");
    EXPECT_FALSE(fs::exists(r.file("filli.7")));
    EXPECT_TRUE(seen.shows(0, "Bitte legen Sie die CD1-CD  "));
    EXPECT_TRUE(seen.shows(1, "ERFOLGREICH"));
    EXPECT_TRUE(seen.shows(1, "CD1-Katalog-Archiv"));
    EXPECT_TRUE(seen.shows(1, "Füge [3] Dateien zusammen"));
    EXPECT_TRUE(seen.shows(1, "Erstelle CD1-Katalog. Bitte warten...          "));
    EXPECT_TRUE(seen.shows(2, "Beim nächsten Aufruf mit <F4> geben Sie nur einen Suchbegriff ein."));
    EXPECT_EQ(seen.where(1, "Füge [3] Dateien zusammen"), std::make_pair(22, 6));
    EXPECT_EQ(seen.where(1, "Erstelle CD1-Katalog"), std::make_pair(23, 6));
    EXPECT_EQ(seen.screens.at(1).attr(22, 6), 0x5E);
    EXPECT_EQ(r.programm().AKTUELL, "CD1");
}

TEST(CatalogueBuild, NoReadableFilesBbsWritesNoCatalogueAndSaysSo) {
    rig::Rig r;
    r.prepareSecondStart();
    rig::writeFile(r.drive('E') / "OTHER.CD", "another disc");
    std::vector<std::string> listing;
    for (int i = 1; i <= 1000; ++i) listing.push_back("E:\\D" + std::to_string(i) + "\\FILES.BBS");
    writeArchive(r, 1, "CD1", listing);
    writeLoaded(r, "CD1     ");
    Seen seen;
    acceptOffer(r, seen, 2);
    runCheck(r);
    EXPECT_FALSE(fs::exists(r.file("CD1.DAT")));
    EXPECT_TRUE(seen.shows(1, "Keine FILES.BBS-Datei der CD1-CD war lesbar."));
    EXPECT_TRUE(seen.shows(1, "KEIN KATALOG"));
    EXPECT_EQ(r.tk().settings.DIAERRTITLE, "CD1-CD");  // the title from before the notice
    EXPECT_TRUE(seen.shows(1, "Füge [1000] Dateien zusammen"));  // the whole count
    EXPECT_FALSE(seen.shows(1, "ERFOLGREICH"));
    for (const auto& entry : fs::directory_iterator(r.programDir()))
        EXPECT_EQ(entry.path().filename().string().find(".cdarchiv-tmp"), std::string::npos) << entry.path();
}

// FILES.BBS files that cannot be read leave gaps: the others make the catalogue, and the
// closing box says how many of how many could not be read.
TEST(CatalogueBuild, UnreadableFilesBbsLeaveGapsAndAreCounted) {
    rig::Rig r;
    r.prepareSecondStart();
    rig::writeFile(r.drive('E') / "A" / "FILES.BBS", "a1\r\n");
    rig::writeFile(r.drive('E') / "C" / "FILES.BBS", "c1\r\n");
    writeArchive(r, 1, "CD1", {"E:\\A\\FILES.BBS", "E:\\B\\FILES.BBS", "E:\\C\\FILES.BBS"});
    writeLoaded(r, "CD1     ");
    Seen seen;
    acceptOffer(r, seen, 3);
    runCheck(r);
    EXPECT_EQ(rig::readFile(r.file("CD1.DAT")), "a1\r\nc1\r\n\x1A");
    EXPECT_TRUE(seen.shows(1, "UNVOLLSTÄNDIG"));
    EXPECT_TRUE(seen.shows(1, "CD1-Katalog-Archiv erstellt, aber"));
    EXPECT_TRUE(seen.shows(1, "1 von 3 FILES.BBS-Dateien waren nicht lesbar!"));
    EXPECT_FALSE(seen.shows(1, "komplett!"));
    EXPECT_TRUE(seen.shows(2, "Beim nächsten Aufruf mit <F4> geben Sie nur einen Suchbegriff ein."));
}

// Archives whose description cannot be read are counted beside the FILES.BBS files.
TEST(CatalogueBuild, UnreadableArchivesAreCountedBesideUnreadableFilesBbs) {
    rig::Rig r;
    r.prepareSecondStart();
    rig::writeFile(r.drive('E') / "A" / "FILES.BBS", "a1\r\n");
    rig::writeFile(r.drive('E') / "Z" / "CUT.ARJ", std::string("\x60\xEA\x29\x00", 4) + "cut short");
    writeArchive(r, 1, "CD1", {"E:\\A\\FILES.BBS", "E:\\B\\FILES.BBS", "E:\\Z\\CUT.ARJ"});
    writeLoaded(r, "CD1     ");
    Seen seen;
    acceptOffer(r, seen, 3);
    runCheck(r);
    EXPECT_EQ(rig::readFile(r.file("CD1.DAT")), "a1\r\n\x1A");
    EXPECT_TRUE(seen.shows(1, "UNVOLLSTÄNDIG"));
    EXPECT_TRUE(seen.shows(1, "1 von 2 FILES.BBS-Dateien und 1 Archive waren nicht lesbar!"));
}

// Where the sources were not FILES.BBS files, the closing box names the sources read.
struct ClosingTextCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> onDrive;  // a path on drive E, its content
    std::vector<std::string> listing;
    std::string title;
    std::string said;
};
void PrintTo(const ClosingTextCase& c, std::ostream* os) { *os << c.what; }

class ClosingText : public ::testing::TestWithParam<ClosingTextCase> {};

TEST_P(ClosingText, NamesTheSourcesRead) {
    rig::Rig r;
    r.prepareSecondStart();
    rig::writeFile(r.drive('E') / "OTHER.CD", "a disc in the drive");
    for (const auto& [path, content] : GetParam().onDrive) rig::writeFile(r.drive('E') / path, content);
    writeArchive(r, 1, "CD1", GetParam().listing);
    writeLoaded(r, "CD1     ");
    Seen seen;
    acceptOffer(r, seen, GetParam().title == "KEIN KATALOG" ? 2 : 3);
    runCheck(r);
    EXPECT_TRUE(seen.shows(1, GetParam().title));
    EXPECT_TRUE(seen.shows(1, GetParam().said));
    EXPECT_FALSE(seen.shows(1, "FILES.BBS"));
    EXPECT_FALSE(seen.shows(1, "komplett!"));
}

INSTANTIATE_TEST_SUITE_P(
    Search, ClosingText,
    ::testing::Values(
        ClosingTextCase{"no_descript_ion_readable", {}, {"E:\\A\\DESCRIPT.ION", "E:\\B\\DESCRIPT.ION"}, "KEIN KATALOG",
                        "Keine DESCRIPT.ION-Datei der CD1-CD war lesbar."},
        ClosingTextCase{"no_archive_readable", {}, {"E:\\A\\X.ZIP", "E:\\A\\Y.ARJ"}, "KEIN KATALOG",
                        "Kein Archiv der CD1-CD war lesbar."},
        ClosingTextCase{"no_source_readable",
                        {},
                        {"E:\\A\\DESCRIPT.ION", "E:\\B\\X.ZIP"},
                        "KEIN KATALOG",
                        "Keine Beschreibungsdatei der CD1-CD war lesbar."},
        ClosingTextCase{"a_descript_ion_unreadable",
                        {{"A/DESCRIPT.ION", "X.TXT the x\r\n"}},
                        {"E:\\A\\DESCRIPT.ION", "E:\\A\\X.TXT", "E:\\B\\DESCRIPT.ION"},
                        "UNVOLLSTÄNDIG",
                        "1 von 2 DESCRIPT.ION-Dateien waren nicht lesbar!"},
        ClosingTextCase{"an_archive_missing",
                        {{"A/DESCRIPT.ION", "X.TXT the x\r\n"}},
                        {"E:\\A\\DESCRIPT.ION", "E:\\A\\X.TXT", "E:\\B\\GONE.ARJ"},
                        "UNVOLLSTÄNDIG",
                        "2 Dateien zusammengefügt, davon 1 Archive nicht lesbar!"}),
    [](const auto& info) { return std::string(info.param.what); });

// A damaged image: the first FILES.BBS (its data stands last in the image) lies partly past
// the image's end, so reading it fails half way. Nothing of it is joined; the build goes on.
TEST(CatalogueBuild, AFilesBbsThatFailsHalfWayLeavesAGap) {
    if (std::system("command -v genisoimage >/dev/null 2>&1") != 0) GTEST_SKIP() << "genisoimage is not installed";
    rig::Rig r;
    r.prepareSecondStart();
    const fs::path tree = r.root() / "tree";
    std::string big;
    for (int i = 0; i < 20000; ++i) big += "a" + std::to_string(i) + " description\r\n";
    rig::writeFile(tree / "A" / "FILES.BBS", big);
    rig::writeFile(tree / "Z" / "FILES.BBS", "z1\r\n");
    const fs::path image = r.root() / "cd.iso";
    const std::string make = "genisoimage -quiet -no-pad -o '" + image.string() + "' '" + tree.string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0);
    fs::resize_file(image, fs::file_size(image) - big.size() / 2);  // cuts the second half of A's FILES.BBS
    r.mapDrive('E', image);
    writeArchive(r, 1, "CD1", {"E:\\A\\FILES.BBS", "E:\\Z\\FILES.BBS"});
    writeLoaded(r, "CD1     ");
    Seen seen;
    acceptOffer(r, seen, 3);
    runCheck(r);
    EXPECT_EQ(rig::readFile(r.file("CD1.DAT")), "z1\r\n\x1A");
    EXPECT_TRUE(seen.shows(1, "1 von 2 FILES.BBS-Dateien waren nicht lesbar!"));
}

TEST(CatalogueBuild, ADriveThatIsNotReadyBeepsTwiceAndCopiesNothing) {
    rig::Rig r;
    r.prepareSecondStart();
    r.unmapDrive('E');
    writeArchive(r, 1, "CD1", {"E:\\FILES.BBS"});
    writeLoaded(r, "CD1     ");
    Seen seen;
    acceptOffer(r, seen, 2);
    runCheck(r);
    EXPECT_TRUE(seen.shows(1, "Laufwerk E:"));
    EXPECT_TRUE(seen.shows(1, "ist nicht bereit!!!"));
    ASSERT_GE(r.tones().size(), 2u);
    const auto& tones = r.tones();
    EXPECT_EQ(tones[tones.size() - 2].frequency, 800);
    EXPECT_EQ(tones.back().frequency, 800);
    EXPECT_FALSE(fs::exists(r.file("CD1.DAT")));
}

}  // namespace
