// Catalogues of CDs described by DESCRIPT.ION files and by the FILE_ID.DIZ inside their
// archives, besides FILES.BBS: which folder gives which source, and the lines they give.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "dos/host_drive.h"
#include "dos/tree_listing.h"
#include "frame/program_files.h"
#include "search/archive_files.h"
#include "search/catalogue_rig.h"
#include "search/catalogue_sources.h"
#include "support/archive_maker.h"
#include "support/rig.h"

namespace {

using namespace searchtest;
namespace fs = std::filesystem;

// Builds the catalogue of CD1 from drive E, answering every box; returns its bytes.
std::string buildCatalogue(rig::Rig& r, const char* closingTitle = "ERFOLGREICH", const char* closingLine = "komplett!") {
    Seen seen;
    acceptOffer(r, seen, 3);
    runCheck(r, "CD1     ");
    EXPECT_TRUE(seen.shows(1, closingTitle));
    EXPECT_TRUE(seen.shows(1, closingLine));
    return fs::exists(r.file("CD1.DAT")) ? rig::readFile(r.file("CD1.DAT")) : "(none)";
}

// A DESCRIPT.ION as 4DOS writes one, with a quoted long name.
const std::string kDescriptIon =
    "DOOM.ZIP Doom 1.9\r\n"
    "\"Commander Keen 4.zip\" Keen 4: Secret of the Oracle\r\n";

TEST(CatalogueSources, ADescriptIonGivesOneLinePerEntry) {
    rig::Rig r;
    r.prepareSecondStart();
    rig::writeFile(r.drive('E') / "GAMES" / "DESCRIPT.ION", kDescriptIon);
    rig::writeFile(r.drive('E') / "GAMES" / "DOOM.ZIP", "PK");
    rig::writeFile(r.drive('E') / "TOOLS" / "descript.ion", "PKZIP.EXE Packer\r\n");
    archiveDriveE(r);
    EXPECT_EQ(buildCatalogue(r),
              "DOOM.ZIP     Doom 1.9\r\n"
              "Commander Keen 4.zip Keen 4: Secret of the Oracle\r\n"
              "PKZIP.EXE    Packer\r\n\x1A");
}

TEST(CatalogueSources, WhatTheCheckOffersACatalogueFor) {
    struct Case {
        std::vector<std::string> listing;
        bool offered;
    };
    std::vector<Case> cases = {
        {{"E:\\GAMES", "E:\\GAMES\\descript.ion"}, true},
        {{"E:\\GAMES\\DESCRIPT.ION.BAK", "E:\\README.TXT"}, false},
        {{"E:\\DESCRIPT.IONS\\A.TXT"}, false},
    };
#ifdef CDARCHIV_HAVE_LIBARCHIVE
    for (const char* archive : {"E:\\G\\DOOM.ZIP", "E:\\G\\a.lzh", "E:\\G\\A.LHA", "E:\\G\\A.RAR", "E:\\G\\A.7Z", "E:\\G\\A.CAB"})
        cases.push_back({{"E:\\G\\README", archive}, true});
    cases.push_back({{"E:\\G\\ZIP", "E:\\G\\.ZIP", "E:\\G\\A.ZIP.TXT"}, false});
#endif
    for (const auto& c : cases) {
        rig::Rig r;
        r.prepareSecondStart();
        writeArchive(r, 1, "CD1", c.listing);
        writeLoaded(r, "CD1     ");
        Seen seen;
        seen.expect(r);
        r.press(pc::key::Esc);
        runCheck(r);
        EXPECT_EQ(seen.shows(0, "WICHTIGER HINWEIS"), c.offered) << c.listing.back();
        EXPECT_EQ(seen.shows(0, "CD enthält keine Dateien mit Namen FILES.BBS"), !c.offered) << c.listing.back();
    }
}

#ifdef CDARCHIV_HAVE_LIBARCHIVE

const std::string kDiz = "\xDA\xC4 DOOM v1.9 \xC4\xBF\r\nThe shareware episode\r\n\r\n  by id Software\r\n";

TEST(CatalogueSources, ArchivesGiveTheirDizThoseWithoutAreSkippedDamagedOnesCounted) {
    rig::Rig r;
    r.prepareSecondStart();
    const fs::path zips = r.drive('E') / "ZIPS";
    rig::writeFile(zips / "DOOM.ZIP", rig::makeArchive({{"DOOM.EXE", "MZ"}, {"FILE_ID.DIZ", kDiz}}));
    rig::writeFile(zips / "NODIZ.ZIP", rig::makeArchive({{"README.TXT", "no description here"}}));
    const std::string keen = rig::makeArchive({{"KEEN.EXE", rig::incompressibleBytes(9000)}, {"FILE_ID.DIZ", "Commander Keen\r\n"}});
    rig::writeFile(zips / "BROKEN.ZIP", keen.substr(0, keen.size() / 2));
    rig::writeFile(zips / "keen4.7z", rig::makeArchive({{"file_id.diz", "Keen 4\nSecret of the Oracle"}}, "7zip"));
    rig::writeFile(zips / "README.TXT", "FILE_ID.DIZ outside an archive");
    rig::writeFile(zips / "SUB" / "DESC.ZIP", rig::makeArchive({{"DESC.SDI", "Only a DESC.SDI"}}));
    archiveDriveE(r);
    EXPECT_EQ(buildCatalogue(r, "UNVOLLSTÄNDIG", "5 Dateien zusammengefügt, davon 1 Archive nicht lesbar!"),
              "DOOM.ZIP     \xDA\xC4 DOOM v1.9 \xC4\xBF\r\n"
              "             The shareware episode\r\n"
              "               by id Software\r\n"
              "keen4.7z     Keen 4\r\n"
              "             Secret of the Oracle\r\n"
              "DESC.ZIP     Only a DESC.SDI\r\n\x1A");
}

// A folder's FILES.BBS stands for all of it, else its DESCRIPT.ION, else its archives; each
// folder is judged on its own, in listing order (a folder's entries, then its subfolders').
TEST(CatalogueSources, EachFolderGivesItsFirstKindOfDescription) {
    rig::Rig r;
    r.prepareSecondStart();
    const fs::path e = r.drive('E');
    const std::string zip = rig::makeArchive({{"FILE_ID.DIZ", "from a DIZ"}});
    rig::writeFile(e / "A.ZIP", zip);  // the root: archives only
    rig::writeFile(e / "BBS" / "A.ZIP", zip);
    rig::writeFile(e / "BBS" / "DESCRIPT.ION", "A.ZIP from DESCRIPT.ION\r\n");
    rig::writeFile(e / "BBS" / "FILES.BBS", "A.ZIP        from FILES.BBS\r\n");
    rig::writeFile(e / "BBS" / "Z.ZIP", zip);
    rig::writeFile(e / "DESC" / "A.ZIP", zip);
    rig::writeFile(e / "DESC" / "DESCRIPT.ION", "A.ZIP from DESCRIPT.ION\r\n");
    rig::writeFile(e / "DESC" / "Z.ZIP", zip);
    rig::writeFile(e / "DESC" / "MORE" / "B.ZIP", zip);
    rig::writeFile(e / "MYFILES" / "MYFILES.BBS", "MYFILES.BBS is joined as ever\r\n");
    rig::writeFile(e / "MYFILES" / "DESCRIPT.ION", "C.ZIP and so is a DESCRIPT.ION beside it\r\n");
    rig::writeFile(e / "MYFILES" / "C.ZIP", zip);
    archiveDriveE(r);
    EXPECT_EQ(buildCatalogue(r),
              "A.ZIP        from a DIZ\r\n"
              "A.ZIP        from FILES.BBS\r\n"
              "A.ZIP        from DESCRIPT.ION\r\n"
              "B.ZIP        from a DIZ\r\n"
              "C.ZIP        and so is a DESCRIPT.ION beside it\r\n"
              "MYFILES.BBS is joined as ever\r\n\x1A");
}

// A build that joins nothing closes with one of three boxes: the CD holds no descriptions at
// all (every source was read), an archive's description could not be read, or some source
// could not be read, as when another CD is in the drive.
TEST(CatalogueSources, ABuildWithoutDescriptionsSaysWhy) {
    struct Case {
        const char* what;
        bool missingArchive;
        bool brokenArchive;
        int titleColumn;
        const char* line1;
        int line1Column;
        const char* line2;
        int line2Column;
    };
    const std::vector<Case> cases = {
        {"archives without a DIZ", false, false, 35, "Die CD1-CD enthält keine Datei-Beschreibungen.", 18, "Kein Katalog erstellt.", 30},
        {"a damaged archive", false, true, 34, "Keine Beschreibung der CD1-CD war lesbar: 1 Archive nicht lesbar.", 8,
         "Kein Katalog erstellt.", 29},
        {"an archive not on the drive", true, true, 34, "Keine Beschreibung der CD1-CD war lesbar: 2 Archive nicht lesbar.", 8,
         "Kein Katalog erstellt. Liegt die richtige CD im Laufwerk?", 12},
    };
    for (const auto& c : cases) {
        rig::Rig r;
        r.prepareSecondStart();
        const fs::path zips = r.drive('E') / "ZIPS";
        rig::writeFile(zips / "NODIZ.ZIP", rig::makeArchive({{"README.TXT", "no description here"}}));
        rig::writeFile(zips / "NODIZ.7Z", rig::makeArchive({{"README.TXT", "nor here"}}, "7zip"));
        if (c.brokenArchive) rig::writeFile(zips / "BROKEN.ZIP", "PK\x03\x04 and nothing after it");
        if (c.missingArchive) rig::writeFile(zips / "GONE.ZIP", "");
        archiveDriveE(r);
        if (c.missingArchive) fs::remove(zips / "GONE.ZIP");
        Seen seen;
        acceptOffer(r, seen, 2);
        runCheck(r, "CD1     ");
        EXPECT_FALSE(fs::exists(r.file("CD1.DAT"))) << c.what;
        // Only a disc all of whose sources were read is remembered as describing nothing.
        EXPECT_EQ(fs::exists(r.file(frame::files::noDescriptionsRecord("CD1"))), !c.brokenArchive && !c.missingArchive) << c.what;
        const pc::TextScreen& box = seen.screens.at(1);
        EXPECT_EQ(rig::findText(box, "KEIN KATALOG"), std::make_pair(9, c.titleColumn)) << c.what;
        EXPECT_EQ(rig::findText(box, c.line1), std::make_pair(11, c.line1Column)) << c.what;
        EXPECT_EQ(rig::findText(box, c.line2), std::make_pair(12, c.line2Column)) << c.what;
        EXPECT_EQ(box.attr(11, c.line1Column), 0x4F) << c.what;  // bright white on red, inside the box
    }
}

// From a CD image the archives are read through the image's file readers, which seek.
TEST(CatalogueSources, ArchivesOnACdImage) {
    if (std::system("command -v genisoimage >/dev/null 2>&1") != 0) GTEST_SKIP() << "genisoimage is not installed";
    rig::Rig r;
    r.prepareSecondStart();
    const fs::path tree = r.root() / "tree";
    rig::writeFile(tree / "ZIPS" / "DOOM.ZIP",
                   rig::makeArchive({{"DOOM.WAD", rig::incompressibleBytes(300000)}, {"FILE_ID.DIZ", kDiz}}, "zip", "zip:compression=store"));
    rig::writeFile(tree / "ZIPS" / "KEEN.7Z", rig::makeArchive({{"FILE_ID.DIZ", "Keen\r\n"}}, "7zip"));
    const fs::path image = r.root() / "cd.iso";
    const std::string make = "genisoimage -quiet -o '" + image.string() + "' '" + tree.string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0);
    r.mapDrive('E', image);
    writeArchive(r, 1, "CD1", {"E:\\ZIPS", "E:\\ZIPS\\DOOM.ZIP", "E:\\ZIPS\\KEEN.7Z"});
    writeLoaded(r, "CD1     ");
    EXPECT_EQ(buildCatalogue(r),
              "DOOM.ZIP     \xDA\xC4 DOOM v1.9 \xC4\xBF\r\n"
              "             The shareware episode\r\n"
              "               by id Software\r\n"
              "KEEN.7Z      Keen\r\n\x1A");
}

#endif  // CDARCHIV_HAVE_LIBARCHIVE

}  // namespace
