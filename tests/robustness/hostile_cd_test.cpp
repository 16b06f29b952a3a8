// A CD made by anyone: links, FIFOs and devices on it are never read through, a name never
// makes a second listing line, and only the listing's own drive is ever read from.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "copy/copy.h"
#include "copy/copy_rig.h"
#include "dos/cp437.h"
#include "dos/host_drive.h"
#include "dos/tree_listing.h"
#include "pc/input.h"
#include "search/catalogue_check.h"

using frame::Programm;

namespace fs = std::filesystem;
using copytest::CopyRig;

namespace {

constexpr const char* kSecret = "root:secret:19000:0:99999:7:::\n";

// What stands at E:\GAMES\DOOM.ZIP (or at E:\GAMES) instead of a file of the CD.
enum class Thing { LinkToOutsideFile, LinkedDirectory, Fifo, LinkToDevice };

struct NoFileCase {
    const char* what;
    Thing thing;
};
void PrintTo(const NoFileCase& c, std::ostream* os) { *os << c.what; }

// Puts the thing at `at`; `outside` is a directory beside the drives.
void place(Thing thing, const fs::path& at, const fs::path& outside) {
    fs::create_directories(at.parent_path());
    rig::writeFile(outside / "shadow", kSecret);
    rig::writeFile(outside / "DOOM.ZIP", kSecret);
    switch (thing) {
        case Thing::LinkToOutsideFile: fs::create_symlink(outside / "shadow", at); break;
        case Thing::LinkedDirectory: fs::create_directory_symlink(outside, at); break;
        case Thing::Fifo: ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); break;
        case Thing::LinkToDevice: fs::create_symlink("/dev/zero", at); break;
    }
}

class NoRegularFile : public ::testing::TestWithParam<NoFileCase> {};

TEST_P(NoRegularFile, F2GivesMessageOneAndCopiesNothing) {
    CopyRig r;
    const Thing thing = GetParam().thing;
    const fs::path at = thing == Thing::LinkedDirectory ? r.drive('E') / "GAMES" : r.drive('E') / "GAMES" / "DOOM.ZIP";
    place(thing, at, r.root() / "outside");
    r.listing({"E:\\GAMES", "E:\\GAMES\\DOOM.ZIP"});
    bool message1 = false;
    r.type("doom");
    r.press(pc::key::Enter);
    r.at([&](const pc::TextScreen& s) { message1 = copytest::onScreen(s, "Liegt die richtige CD im Laufwerk?"); });
    r.press(pc::key::Enter);

    r.runHandler(copy::KOPIERENUN);

    EXPECT_TRUE(message1);
    EXPECT_FALSE(fs::exists(r.copied("DOOM.ZIP")));
}

TEST_P(NoRegularFile, TheCatalogueBuildLeavesAGap) {
    CopyRig r;
    const Thing thing = GetParam().thing;
    const fs::path at = thing == Thing::LinkedDirectory ? r.drive('E') / "B" : r.drive('E') / "B" / "FILES.BBS";
    place(thing, at, r.root() / "outside");
    if (thing == Thing::LinkedDirectory) rig::writeFile(r.root() / "outside" / "FILES.BBS", kSecret);
    rig::writeFile(r.drive('E') / "A" / "FILES.BBS", "A.ZIP  from the CD\r\n");
    rig::writeFile(r.drive('E') / "C" / "FILES.BBS", "C.ZIP  from the CD\r\n");
    r.listing({"E:\\A", "E:\\B", "E:\\C", "E:\\A\\FILES.BBS", "E:\\B\\FILES.BBS", "E:\\C\\FILES.BBS"});
    for (int box = 0; box < 8; ++box) r.press(pc::key::Enter);

    r.runHandler([](Programm& p) {
        p.AKTUELL = "PEGASUS";
        p.CDROMLAUFWERK = "E:";
        search::KATALOGERSTELLEN(p);
    });

    EXPECT_EQ(rig::readFile(r.file("PEGASUS.DAT")), "A.ZIP  from the CD\r\nC.ZIP  from the CD\r\n\x1A");
}

INSTANTIATE_TEST_SUITE_P(Things, NoRegularFile,
                         ::testing::Values(NoFileCase{"a link to a file outside the drives", Thing::LinkToOutsideFile},
                                           NoFileCase{"a linked directory", Thing::LinkedDirectory},
                                           NoFileCase{"a FIFO", Thing::Fifo},
                                           NoFileCase{"a link to a device", Thing::LinkToDevice}));

// A listing line that names another drive was never written by the listing: F2 and the
// catalogue build pass it over.
TEST(ListingDrive, F2CopiesOnlyFromTheListingsOwnDrive) {
    CopyRig r;
    rig::writeFile(r.drive('C') / "PRIVATE" / "DOOM.ZIP", kSecret);
    r.listing({"E:\\B", "C:\\PRIVATE\\DOOM.ZIP"});
    r.type("doom");
    r.press(pc::key::Enter);
    r.press(pc::key::Enter);

    r.runHandler(copy::KOPIERENUN);

    EXPECT_FALSE(fs::exists(r.copied("DOOM.ZIP")));
}

TEST(ListingDrive, TheCatalogueBuildReadsOnlyFromTheListingsOwnDrive) {
    CopyRig r;
    rig::writeFile(r.drive('C') / "PRIVATE" / "FILES.BBS", kSecret);
    rig::writeFile(r.drive('E') / "FILES.BBS", "A.ZIP  from the CD\r\n");
    r.listing({"E:\\FILES.BBS", "C:\\PRIVATE\\FILES.BBS", "e:\\FILES.BBS"});
    for (int box = 0; box < 8; ++box) r.press(pc::key::Enter);

    r.runHandler([](Programm& p) {
        p.AKTUELL = "PEGASUS";
        p.CDROMLAUFWERK = "E:";
        search::KATALOGERSTELLEN(p);
    });

    EXPECT_EQ(rig::readFile(r.file("PEGASUS.DAT")), "A.ZIP  from the CD\r\nA.ZIP  from the CD\r\n\x1A");
}

// One entry, one line: a name holding a line end, another control character or a
// backslash shows '?' there, in the listing and in F2.
TEST(HostileNames, AreOneListingLineEach) {
    rig::TempDir dir;
    const fs::path cd = dir.path() / "cd";
    rig::writeFile(cd / "B\r\nC:\\PRIVATE\\DOOM.ZIP", "on the CD");
    rig::writeFile(cd / "tab\there", "x");
    rig::writeFile(cd / "note\xE2\x99\xAA\xE2\x97\x99" "end", "x");  // ♪◙: CR and LF in code page 437
    rig::writeFile(cd / "arrow\xE2\x86\x92" "eof", "x");              // →: 0x1A, a line end for readers
    rig::writeFile(cd / "del\x7F" "x", "x");
    dos::HostDrive drive(cd);
    dos::writeTreeListing(drive, 'E', dir.path() / "LISTE");
    EXPECT_EQ(rig::readFile(dir.path() / "LISTE"), rig::crlf({"E:\\arrow?eof", "E:\\B??C:?PRIVATE?DOOM.ZIP", "E:\\del?x",
                                                               "E:\\note??end", "E:\\tab?here"}));
}

TEST(HostileNames, F2NeverCopiesWhatANameSpellsOut) {
    CopyRig r;
    rig::writeFile(r.drive('C') / "PRIVATE" / "DOOM.ZIP", kSecret);
    rig::writeFile(r.drive('E') / "B\r\nC:\\PRIVATE\\DOOM.ZIP", "on the CD");
    dos::HostDrive drive(r.drive('E'));
    dos::writeTreeListing(drive, 'E', r.file("PEGASUS"));
    r.type("doom");
    r.press(pc::key::Enter);
    r.press(pc::key::Enter);

    r.runHandler(copy::KOPIERENUN);

    EXPECT_FALSE(fs::exists(r.copied("DOOM.ZIP")));
}

// The file a listing line with such a '?' names is still the one on the CD.
TEST(HostileNames, F2CopiesTheFileTheListingLineStandsFor) {
    CopyRig r;
    rig::writeFile(r.drive('E') / "A\\B" / "X\rY.ZIP", "on the CD");
    r.listing({"E:\\A?B", "E:\\A?B\\X?Y.ZIP"});
    r.type("x?y");
    r.press(pc::key::Enter);
    r.press(pc::key::Enter);

    r.runHandler(copy::KOPIERENUN);

    EXPECT_EQ(rig::readFile(r.copied("X?Y.ZIP")), "on the CD");
}

}  // namespace
