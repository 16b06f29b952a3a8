// F8 registers a new archive whole or not at all: a failing write takes back what was
// written, and a run that ended half way is finished or taken back at the next start.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/slots.h"
#include "archive_helpers.h"

namespace {

namespace fs = std::filesystem;

const std::string kListing = rig::crlf({"E:\\GAMES", "E:\\README.TXT", "E:\\GAMES\\DOOM.ZIP"});

void makeCd(const rig::Rig& r) {
    rig::writeFile(r.drive('E') / "README.TXT", "Willkommen");
    rig::writeFile(r.drive('E') / "GAMES" / "DOOM.ZIP", "PK");
}

// PEGASUS is registered in slot 2 and loaded.
void expectRegistered(const rig::Rig& r) {
    EXPECT_EQ(store::content(r, "!2"), "PEGASUS \r\n");
    EXPECT_EQ(store::content(r, "PEGASUS"), kListing);
    EXPECT_EQ(store::content(r, "archiv.nr"), "2\r\n");
    EXPECT_EQ(store::content(r, "aktuell.cfg"), "PEGASUS \r\n");
    EXPECT_FALSE(store::exists(r, ".cdarchiv-archiving"));
}

// Nothing of PEGASUS: slot 2 free, no file of its name, so the next F8 may take the name.
void expectNotRegistered(rig::Rig& r) {
    EXPECT_FALSE(store::exists(r, "!2"));
    EXPECT_EQ(store::content(r, "aktuell.cfg"), "ORION   \r\n");
    EXPECT_EQ(store::content(r, "archiv.nr"), "1\r\n");
    EXPECT_FALSE(store::exists(r, ".cdarchiv-archiving"));
    EXPECT_FALSE(archive::nameInUse(r.programm().dir, "PEGASUS"));
    EXPECT_EQ(store::content(r, "!1"), "ORION   \r\n");
}

// Slot 1 holds ORION, loaded; the CD in E: is to become PEGASUS in slot 2.
void prepareStore(rig::Rig& r) {
    r.prepareSecondStart();
    makeCd(r);
    store::writeSlot(r, 1, "ORION   ");
    rig::writeFile(r.file("ORION"), rig::crlf({"E:\\ORION.TXT"}));
    rig::writeFile(r.file("aktuell.cfg"), rig::crlf({"ORION   "}));
}

// A write of F8 that fails, made to fail through the file it writes; `spoil` runs while the
// name is typed, after the slot allocation has written archiv.nr.
struct FailingWrite {
    const char* what;
    std::function<void(rig::Rig&)> spoil;
};
void PrintTo(const FailingWrite& c, std::ostream* os) { *os << c.what; }

class ArchiveRegisterFails : public ::testing::TestWithParam<FailingWrite> {};

TEST_P(ArchiveRegisterFails, TakesBackWhatWasWritten) {
    rig::Rig r;
    prepareStore(r);
    bool told = false;
    r.at([&r](const pc::TextScreen&) { GetParam().spoil(r); });
    r.type("pegasus");
    r.press(pc::key::Enter);
    r.press(pc::key::Enter);  // insert the CD
    r.at([&told](const pc::TextScreen& s) { told = store::shows(s, "Die CD PEGASUS konnte nicht archiviert werden:"); });
    r.press(pc::key::Enter);

    EXPECT_FALSE(r.runHandler(archive::BALKEN));

    EXPECT_TRUE(told);
    for (const char* name : {"aktuell.cfg", "archiv.nr"}) fs::permissions(r.file(name), fs::perms::owner_read | fs::perms::owner_write);
    if (store::exists(r, "!2.TXT")) fs::remove(r.file("!2.TXT"));
    if (fs::is_directory(r.file(".cdarchiv-archiving"))) fs::remove(r.file(".cdarchiv-archiving"));
    expectNotRegistered(r);
    for (const std::string& name : store::entries(r)) EXPECT_EQ(name.find(".cdarchiv-tmp-"), std::string::npos) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Writes, ArchiveRegisterFails,
    ::testing::Values(
        FailingWrite{"note", [](rig::Rig& r) { fs::create_directory(r.file(".cdarchiv-archiving")); }},
        FailingWrite{"archivNr", [](rig::Rig& r) { fs::permissions(r.file("archiv.nr"), fs::perms::owner_read); }},
        FailingWrite{"nameFile", [](rig::Rig& r) { rig::writeFile(r.file("!2.TXT"), "taken meanwhile"); }},
        FailingWrite{"aktuellCfg", [](rig::Rig& r) { fs::permissions(r.file("aktuell.cfg"), fs::perms::owner_read); }}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(ArchiveRegister, NeverReplacesTheNameFileOfASlotTakenMeanwhile) {
    rig::Rig r;
    prepareStore(r);
    r.at([&r](const pc::TextScreen&) { store::writeSlot(r, 2, "VEGA    "); });
    r.type("pegasus");
    for (int i = 0; i < 3; ++i) r.press(pc::key::Enter);

    EXPECT_FALSE(r.runHandler(archive::BALKEN));

    EXPECT_EQ(store::content(r, "!2"), "VEGA    \r\n");
    EXPECT_FALSE(store::exists(r, "PEGASUS"));
    EXPECT_EQ(store::content(r, "aktuell.cfg"), "ORION   \r\n");
}

// What a run killed at each write of F8 leaves (the files written before that write), and
// what the next start makes of it.
struct Interrupted {
    const char* what;
    std::vector<std::string> written;  // of: listing, archiv.nr, !2, aktuell.cfg
    bool registered;
};
void PrintTo(const Interrupted& c, std::ostream* os) { *os << c.what; }

class ArchiveRegisterInterrupted : public ::testing::TestWithParam<Interrupted> {};

TEST_P(ArchiveRegisterInterrupted, TheNextStartFinishesOrTakesBack) {
    rig::Rig r;
    prepareStore(r);
    rig::writeFile(r.file("archiv.nr"), rig::crlf({"1"}));  // the slot allocation's
    rig::writeFile(r.file(".cdarchiv-archiving"), rig::crlf({"2 PEGASUS "}));
    for (const std::string& done : GetParam().written) {
        if (done == "listing") rig::writeFile(r.file("PEGASUS"), kListing);
        if (done == "archiv.nr") rig::writeFile(r.file("archiv.nr"), rig::crlf({"2"}));
        if (done == "!2") store::writeSlot(r, 2, "PEGASUS ");
        if (done == "aktuell.cfg") rig::writeFile(r.file("aktuell.cfg"), rig::crlf({"PEGASUS "}));
    }

    r.run();  // start-up and the menu

    if (GetParam().registered) {
        expectRegistered(r);
        EXPECT_TRUE(store::shows(r.screen(), "Geladenes CD-Archiv = PEGASUS"));
    } else {
        expectNotRegistered(r);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Writes, ArchiveRegisterInterrupted,
    ::testing::Values(Interrupted{"duringTheListing", {}, false},
                      Interrupted{"atArchivNr", {"listing"}, true},
                      Interrupted{"atTheNameFile", {"listing", "archiv.nr"}, true},
                      Interrupted{"atAktuellCfg", {"listing", "archiv.nr", "!2"}, true},
                      Interrupted{"atTheNote", {"listing", "archiv.nr", "!2", "aktuell.cfg"}, true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(ArchiveRegister, AnInterruptedArchiveWhoseSlotIsTakenIsTakenBack) {
    rig::Rig r;
    prepareStore(r);
    rig::writeFile(r.file("archiv.nr"), rig::crlf({"1"}));
    rig::writeFile(r.file(".cdarchiv-archiving"), rig::crlf({"2 PEGASUS "}));
    rig::writeFile(r.file("PEGASUS"), kListing);
    store::writeSlot(r, 2, "VEGA    ");
    r.run();
    EXPECT_EQ(store::content(r, "!2"), "VEGA    \r\n");
    EXPECT_FALSE(store::exists(r, "PEGASUS"));
    EXPECT_FALSE(store::exists(r, ".cdarchiv-archiving"));
    EXPECT_EQ(store::content(r, "aktuell.cfg"), "ORION   \r\n");
}

TEST(ArchiveRegister, ANoteOfNoArchiveIsRemovedAndNothingElseTouched) {
    for (const char* note : {"9 PEGASUS ", "2 A*B", "", "2 ..\\X"}) {
        rig::Rig r;
        prepareStore(r);
        rig::writeFile(r.file("archiv.nr"), rig::crlf({"1"}));
        rig::writeFile(r.file("PEGASUS"), kListing);  // some file of that name
        rig::writeFile(r.file(".cdarchiv-archiving"), rig::crlf({note}));
        r.run();
        EXPECT_FALSE(store::exists(r, ".cdarchiv-archiving")) << note;
        EXPECT_FALSE(store::exists(r, "!2")) << note;
        EXPECT_EQ(store::content(r, "PEGASUS"), kListing) << note;
        EXPECT_EQ(store::content(r, "aktuell.cfg"), "ORION   \r\n") << note;
    }
}

}  // namespace
