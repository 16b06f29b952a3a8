// The offer speaks of the sources the listing names; a disc found to describe nothing is
// remembered; a directory named like a source is none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/catalogue_rig.h"
#include "support/archive_maker.h"
#include "support/rig.h"

namespace {

using namespace searchtest;
namespace fs = std::filesystem;

struct OfferCase {
    const char* name;
    std::vector<std::string> files;  // on drive E
    std::string about1, searchTitle, found1, found2;
};

void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.name; }

class CatalogueOffer : public ::testing::TestWithParam<OfferCase> {};

TEST_P(CatalogueOffer, NamesTheSourcesTheListingNames) {
    const OfferCase& c = GetParam();
    rig::Rig r;
    r.prepareSecondStart();
    for (const std::string& file : c.files) rig::writeFile(r.drive('E') / file, "x");
    archiveDriveE(r);
    Seen seen;
    for (int box = 0; box < 3; ++box) {
        seen.expect(r);
        r.press(pc::key::Enter);
    }
    r.press(pc::key::Esc);  // at the question
    runCheck(r, "CD1     ");
    ASSERT_EQ(seen.screens.size(), 3u);
    EXPECT_TRUE(seen.shows(0, "WICHTIGER HINWEIS"));
    EXPECT_TRUE(seen.shows(0, c.about1)) << c.about1;
    EXPECT_TRUE(seen.shows(1, c.searchTitle));
    EXPECT_TRUE(seen.shows(1, "Überprüfe nun, ob eine Katalogisierung möglich ist..."));
    EXPECT_TRUE(seen.shows(2, "CD1-CD"));
    EXPECT_TRUE(seen.shows(2, c.found1)) << c.found1;
    EXPECT_TRUE(seen.shows(2, c.found2)) << c.found2;
    EXPECT_FALSE(fs::exists(r.file("CD1.DAT")));
}

const std::vector<OfferCase> kOfferCases = {
        OfferCase{"files_bbs_among_the_others",
                  {"A/DESCRIPT.ION", "A/DOOM.ZIP", "B/FILES.BBS"},
                  "FILES.BBS-Dateien auf einer CD beinhalten Hinweis-Texte zu allen",
                  "SUCHE NACH FILES.BBS-DATEIEN",
                  "Ja, solche Katalog-Dateien gibt es",
                  "tatsächlich!"},
        OfferCase{"descript_ion_only",
                  {"A/DESCRIPT.ION", "A/README.TXT"},
                  "DESCRIPT.ION-Dateien auf einer CD beinhalten Hinweis-Texte zu allen",
                  "SUCHE NACH DATEI-BESCHREIBUNGEN",
                  "Ja, solche Beschreibungs-Dateien gibt es",
                  "tatsächlich!"},
#ifdef CDARCHIV_HAVE_LIBARCHIVE
        OfferCase{"archives_only",
                  {"A/DOOM.ZIP", "B/KEEN.LZH"},
                  "Archive auf einer CD beinhalten oft Hinweis-Texte (FILE_ID.DIZ) zu",
                  "SUCHE NACH DATEI-BESCHREIBUNGEN",
                  "Die CD enthält Archive, in denen",
                  "Hinweis-Texte stehen können."},
        OfferCase{"descript_ion_and_archives",
                  {"A/DOOM.ZIP", "B/DESCRIPT.ION"},
                  "DESCRIPT.ION-Dateien und Archive (FILE_ID.DIZ) auf einer CD beinhalten",
                  "SUCHE NACH DATEI-BESCHREIBUNGEN",
                  "Ja, solche Beschreibungs-Dateien gibt es",
                  "tatsächlich!"},
#endif
};

INSTANTIATE_TEST_SUITE_P(Sources, CatalogueOffer, ::testing::ValuesIn(kOfferCases),
    [](const auto& info) { return std::string(info.param.name); });

#ifdef CDARCHIV_HAVE_LIBARCHIVE
// A build that read every source and found no description is remembered beside the
// archive: the next F4 says so at once, with no sweep and no read of the disc.
TEST(CatalogueOffer, ADiscWithoutDescriptionsIsToldAtOnceNextTime) {
    rig::Rig r;
    r.prepareSecondStart();
    rig::writeFile(r.drive('E') / "A" / "NODIZ.ZIP", rig::makeArchive({{"README.TXT", "no description here"}}));
    archiveDriveE(r);
    Seen seen;
    acceptOffer(r, seen, 2);
    runCheck(r, "CD1     ");
    ASSERT_TRUE(seen.shows(1, "Die CD1-CD enthält keine Datei-Beschreibungen."));
    EXPECT_TRUE(fs::exists(r.file("CD1.ohn")));
    EXPECT_FALSE(fs::exists(r.file("CD1.DAT")));

    fs::remove_all(r.drive('E') / "A");  // the disc is not read again
    r.clearTones();
    Seen again;
    again.expect(r);
    r.press(pc::key::Enter);
    runCheck(r, "CD1     ");
    ASSERT_EQ(again.screens.size(), 1u);
    EXPECT_TRUE(again.shows(0, "KEIN KATALOG"));
    EXPECT_TRUE(again.shows(0, "Die CD1-CD enthält keine Datei-Beschreibungen."));
    EXPECT_TRUE(again.shows(0, "Katalog-Erstellung nicht möglich!"));
    EXPECT_TRUE(r.tones().empty());
}
#endif

// A directory whose name holds FILES.BBS is no source: the CD's real ones were all read.
TEST(CatalogueOffer, ADirectoryNamedLikeFilesBbsIsNoGap) {
    rig::Rig r;
    r.prepareSecondStart();
    rig::writeFile(r.drive('E') / "A" / "FILES.BBS", "DOOM.ZIP     Doom\r\n");
    rig::writeFile(r.drive('E') / "B" / "FILES.BBS", "KEEN.ZIP     Keen\r\n");
    fs::create_directories(r.drive('E') / "DIRFILES.BBS");
    fs::create_directories(r.drive('E') / "C" / "FILES.BBS");
    archiveDriveE(r);
    Seen seen;
    acceptOffer(r, seen, 2);
    runCheck(r, "CD1     ");
    EXPECT_TRUE(seen.shows(1, "ERFOLGREICH"));
    EXPECT_FALSE(seen.shows(1, "nicht lesbar"));
    EXPECT_EQ(rig::readFile(r.file("CD1.DAT")), "DOOM.ZIP     Doom\r\nKEEN.ZIP     Keen\r\n\x1A");
}

}  // namespace
