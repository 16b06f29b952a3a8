// F6: deleting an archive with all its files, and never anything else.
#include <gtest/gtest.h>

#include "archive/archive.h"
#include "archive/archive_state.h"
#include "archive_helpers.h"

using frame::Programm;

namespace {

const std::vector<std::string> kConfig = {"aktuell.cfg", "archiv.nr", "cdrom.cfg", "ziel.cfg"};

std::vector<std::string> with(std::vector<std::string> names) {
    names.insert(names.end(), kConfig.begin(), kConfig.end());
    std::sort(names.begin(), names.end());
    return names;
}

// ORION in slot 1, PEGASUS in slot 2 and loaded, a stray !5.TXT.
void fillStore(const rig::Rig& r) {
    store::writeSlot(r, 1, "ORION   ");
    rig::writeFile(r.file("ORION"), rig::crlf({"E:\\A.ZIP"}));
    store::writeSlot(r, 2, "PEGASUS ");
    for (const char* name : {"PEGASUS", "PEGASUS.spe", "PEGASUS.DAT", "PEGASUS.cd", "PEGASUS.ohn", "PEGASUS.cp", "pegasus.old", "PEGASUSX"})
        rig::writeFile(r.file(name), "x");
    rig::writeFile(r.file("!5.TXT"), "stray");
    rig::writeFile(r.file("aktuell.cfg"), "PEGASUS \r\n");
}

// Answers the question with Ja, types the entry and confirms the notice.
void deleteByNumber(rig::Rig& r, std::string_view entry) {
    r.press(pc::charKey('j'));
    r.type(entry);
    if (entry.empty()) r.press(pc::key::Enter);
}

TEST(DeleteArchive, RemovesTheSlotsNameFileAndEveryFileOfItsName) {
    rig::Rig r;
    fillStore(r);
    pc::TextScreen list, box;
    std::string title;
    long beepsAtBox = -1;
    r.press(pc::charKey('j'));
    r.at([&](const pc::TextScreen& s) { list = s; });
    r.type("2");
    r.at([&](const pc::TextScreen& s) {
        box = s;
        title = r.tk().settings.DIAERRTITLE;
        beepsAtBox = store::beeps(r);
    });
    r.press(pc::key::Enter);

    EXPECT_FALSE(r.runHandler(archive::ARCHIVLOESCHEN));

    EXPECT_EQ(store::entries(r), with({"!1", "!5.TXT", "ORION", "PEGASUSX"}));
    EXPECT_EQ(store::content(r, "aktuell.cfg"), "PEGASUS \r\n");  // the loaded archive stays named

    EXPECT_EQ(list.text(18, 4, 12), "<1> ORION   ");
    EXPECT_EQ(list.text(19, 4, 12), "<2> PEGASUS ");
    EXPECT_EQ(list.text(20, 4, 12), "<3>         ");
    EXPECT_EQ(list.text(18, 22, 12), "<5>         ");  // a stray file is no archive here
    EXPECT_EQ(list.text(21, 22, 4), "<8> ");
    EXPECT_EQ(list.attr(19, 4), 0x74);
    EXPECT_EQ(list.text(19, 40, 25), "des Archives ein, welches");
    EXPECT_EQ(list.text(20, 40, 21), dos::cp437("gelöscht werden soll!"));
    EXPECT_EQ(list.text(21, 40, 3), "> <");

    EXPECT_EQ(title, dos::cp437("LÖSCHEN"));
    EXPECT_TRUE(store::shows(box, "Archiv Nr. 2 gelöscht!"));
    EXPECT_TRUE(store::shows(box, "Wat wech is, is wech..."));
    EXPECT_EQ(beepsAtBox, 1);
    EXPECT_EQ(store::sweeps(r), 1);
    EXPECT_EQ(r.text(19, 2, 76), std::string(76, ' '));
}

struct Entry {
    const char* what;
    const char* typed;
    bool box;  // the confirmation box is shown
};
void PrintTo(const Entry& c, std::ostream* os) { *os << c.what; }

class DeleteEntry : public ::testing::TestWithParam<Entry> {};

TEST_P(DeleteEntry, AnythingButATakenSlotDeletesNothing) {
    rig::Rig r;
    fillStore(r);
    bool boxShown = false;
    deleteByNumber(r, GetParam().typed);
    r.at([&](const pc::TextScreen& s) { boxShown = store::shows(s, "Wat wech is, is wech..."); });
    if (GetParam().box) r.press(pc::key::Enter);

    EXPECT_FALSE(r.runHandler(archive::ARCHIVLOESCHEN));

    EXPECT_EQ(store::entries(r), with({"!1", "!2", "!5.TXT", "ORION", "PEGASUS", "PEGASUS.DAT", "PEGASUS.cd", "PEGASUS.cp", "PEGASUS.ohn", "PEGASUS.spe", "PEGASUSX", "pegasus.old"}));
    EXPECT_EQ(boxShown, GetParam().box);
    EXPECT_EQ(store::beeps(r), GetParam().box ? 1 : 0);
    EXPECT_EQ(store::sweeps(r), 1);
}

INSTANTIATE_TEST_SUITE_P(Entries, DeleteEntry,
                         ::testing::Values(Entry{"nine", "9", true}, Entry{"letter", "x", true}, Entry{"freeSlot", "3", true},
                                           Entry{"empty", "", false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(DeleteArchive, AStrayFileGoesWithItsSlot) {
    rig::Rig r;
    fillStore(r);
    deleteByNumber(r, "5");
    r.press(pc::key::Enter);

    EXPECT_FALSE(r.runHandler(archive::ARCHIVLOESCHEN));

    EXPECT_FALSE(store::exists(r, "!5.TXT"));
    EXPECT_TRUE(store::exists(r, "!2"));
    EXPECT_TRUE(store::exists(r, "PEGASUS"));
}

TEST(DeleteArchive, TwoSlotsOfOneNameShareTheirFiles) {
    rig::Rig r;
    store::writeSlot(r, 1, "PEGASUS ");
    store::writeSlot(r, 4, "PEGASUS ");
    rig::writeFile(r.file("PEGASUS"), "x");
    deleteByNumber(r, "4");
    r.press(pc::key::Enter);

    EXPECT_FALSE(r.runHandler(archive::ARCHIVLOESCHEN));

    EXPECT_EQ(store::entries(r), with({"!1"}));
}

// A hand-edited name file naming the program's own files: they stay.
class OwnFiles : public ::testing::TestWithParam<const char*> {};

TEST_P(OwnFiles, AreNeverDeleted) {
    rig::Rig r;
    store::writeSlot(r, 1, GetParam());
    store::writeSlot(r, 2, "PEGASUS ");
    for (const char* name : {"laufwerke.cfg", "cdarchiv", "rt.pth", "CDROM.DAT", "RT.DAT"}) rig::writeFile(r.file(name), "x");
    deleteByNumber(r, "1");
    r.press(pc::key::Enter);

    EXPECT_FALSE(r.runHandler(archive::ARCHIVLOESCHEN));

    for (const char* name : {"cdrom.cfg", "ziel.cfg", "archiv.nr", "aktuell.cfg", "laufwerke.cfg", "cdarchiv", "rt.pth", "!2"})
        EXPECT_TRUE(store::exists(r, name)) << name;
    EXPECT_FALSE(store::exists(r, "!1"));
}

INSTANTIATE_TEST_SUITE_P(Names, OwnFiles, ::testing::Values("CDROM", "ziel", "ARCHIV", "aktuell", "LAUFWERKE", "cdarchiv", "RT", "!2", "*", ""));

TEST(DeleteArchive, DecliningTheQuestionDeletesNothing) {
    for (std::uint16_t answer : {pc::charKey('n'), pc::key::Esc}) {
        rig::Rig r;
        fillStore(r);
        r.press(answer);

        EXPECT_FALSE(r.runHandler(archive::ARCHIVLOESCHEN));

        EXPECT_TRUE(store::exists(r, "!2"));
        EXPECT_TRUE(store::exists(r, "PEGASUS"));
        EXPECT_EQ(store::beeps(r), 0);
        EXPECT_EQ(store::sweeps(r), 1);
    }
}

TEST(DeleteArchive, ASecondDeletionOffersTheNumberOfTheFirst) {
    rig::Rig r;
    fillStore(r);
    deleteByNumber(r, "2");
    r.press(pc::key::Enter);
    std::string field;
    r.press(pc::charKey('j'));
    r.at([&](const pc::TextScreen& s) { field = s.text(21, 41, 1); });
    r.press(pc::key::Enter);

    EXPECT_TRUE(r.runHandler([](Programm& p) {
        archive::ARCHIVLOESCHEN(p);
        archive::ARCHIVLOESCHEN(p);
    }));

    EXPECT_EQ(field, "2");
    EXPECT_EQ(r.programm().state<archive::ArchiveState>().KANNWEG, "2");
}

}  // namespace
