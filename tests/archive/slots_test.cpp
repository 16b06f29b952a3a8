// The slot store and the slot allocation of F8.
#include <gtest/gtest.h>

#include "archive/archive.h"
#include "archive/slots.h"
#include "frame/program_files.h"
#include "archive_helpers.h"

using frame::Programm;

namespace {

TEST(SlotStore, PatternTestCountsStrayFilesNameFileTestDoesNot) {
    rig::Rig r;
    store::writeSlot(r, 1, "PEGASUS ");
    rig::writeFile(r.file("!5.TXT"), "stray");
    const Programm& p = r.programm();

    EXPECT_TRUE(frame::files::anyNameFile(p.dir));
    EXPECT_TRUE(frame::files::slotTaken(p.dir, 1));
    EXPECT_TRUE(frame::files::nameFileExists(p.dir, 1));
    EXPECT_TRUE(frame::files::slotTaken(p.dir, 5));
    EXPECT_FALSE(frame::files::nameFileExists(p.dir, 5));
    EXPECT_FALSE(frame::files::slotTaken(p.dir, 2));
    EXPECT_EQ(frame::files::readSlotName(p.dir, 1), "PEGASUS ");
    EXPECT_EQ(frame::files::readSlotName(p.dir, 5), "");
    EXPECT_EQ(frame::files::listingPath(p.dir, "PEGASUS "), r.file("PEGASUS"));
}

TEST(SlotStore, EmptyStoreHasNoArchive) {
    rig::Rig r;
    EXPECT_FALSE(frame::files::anyNameFile(r.programm().dir));
}

TEST(SlotStore, FilesOfNameAreThoseWithItsBaseNameButNeverTheProgramsOwn) {
    rig::Rig r;
    for (const char* name : {"PEGASUS", "PEGASUS.spe", "pegasus.DAT", "PEGASUSX", "XPEGASUS.DAT", "cdrom.cfg", "CDROM.DAT"})
        rig::writeFile(r.file(name), "x");
    const Programm& p = r.programm();

    auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(sorted(archive::filesOfName(p.dir, "PEGASUS ")), (std::vector<std::string>{"PEGASUS", "PEGASUS.spe", "pegasus.DAT"}));
    EXPECT_EQ(archive::filesOfName(p.dir, "CDROM   "), std::vector<std::string>{"CDROM.DAT"});
    EXPECT_TRUE(archive::filesOfName(p.dir, "        ").empty());
}

TEST(SlotStore, NameInUseForAnyEntryOfThatBaseNameAndForTheProgramsNames) {
    rig::Rig r;
    rig::writeFile(r.file("ORION.DAT"), "x");
    std::filesystem::create_directories(r.file("VEGA"));
    const Programm& p = r.programm();

    for (const char* name : {"orion   ", "VEGA", "CDROM", "ziel", "LAUFWERKE", "cdarchiv", "RT", "FINDE", "FILLI", "SUCH", "!3"})
        EXPECT_TRUE(archive::nameInUse(p.dir, name)) << name;
    for (const char* name : {"PEGASUS ", "ORIO", "!9", "RTX"}) EXPECT_FALSE(archive::nameInUse(p.dir, name)) << name;
}

struct Allocation {
    const char* what;
    std::vector<std::string> files;  // in the program directory
    const char* archivNr;            // the chosen slot minus one
};
void PrintTo(const Allocation& c, std::ostream* os) { *os << c.what; }

class SlotAllocation : public ::testing::TestWithParam<Allocation> {};

TEST_P(SlotAllocation, LowestFreeSlotIsRecordedAndTheNamingDialogueFollows) {
    rig::Rig r;
    for (const std::string& file : GetParam().files) rig::writeFile(r.file(file), "X       \r\n");

    EXPECT_TRUE(r.runHandler(archive::BALKEN));  // the script ends in the name field

    EXPECT_EQ(store::content(r, "archiv.nr"), std::string(GetParam().archivNr) + "\r\n");
    EXPECT_EQ(r.textLike(22, 6, "Wie möchten Sie die neue CD nennen? >"), "Wie möchten Sie die neue CD nennen? >");
    EXPECT_EQ(store::beeps(r), 0);
}

INSTANTIATE_TEST_SUITE_P(Slots, SlotAllocation,
                         ::testing::Values(Allocation{"empty", {}, "0"}, Allocation{"gap", {"!1", "!2", "!4"}, "2"},
                                           Allocation{"stray", {"!1", "!2", "!3", "!4", "!5.TXT"}, "5"},
                                           Allocation{"firstFree", {"!2", "!3", "!4", "!5", "!6", "!7", "!8"}, "0"}),
                         [](const auto& info) { return std::string(info.param.what); });

void fillAllSlots(const rig::Rig& r) {
    for (int slot = 1; slot <= frame::files::kSlots; ++slot) store::writeSlot(r, slot, "CD" + std::to_string(slot) + "     ");
}

// Notes whether the question stood on the screen, and how many beeps came before it.
struct QuestionSeen {
    bool shown = false;
    long beepsBefore = -1;
};

void watchQuestion(rig::Rig& r, QuestionSeen& seen) {
    r.at([&r, &seen](const pc::TextScreen& screen) {
        seen.shown = store::shows(screen, " Archiv-Erstellung ") && store::shows(screen, "Maximal sind 8 Archive möglich!") &&
                     store::shows(screen, "Ein Archiv löschen?");
        seen.beepsBefore = store::beeps(r);
    });
}

TEST(FullStore, DecliningLeavesEverythingAsItWas) {
    for (std::uint16_t answer : {pc::charKey('n'), pc::key::Esc}) {
        rig::Rig r;
        fillAllSlots(r);
        QuestionSeen seen;
        watchQuestion(r, seen);
        r.press(answer);

        EXPECT_FALSE(r.runHandler(archive::BALKEN));

        EXPECT_TRUE(seen.shown);
        EXPECT_EQ(seen.beepsBefore, 1);
        EXPECT_EQ(store::sweeps(r), 1);
        EXPECT_EQ(store::content(r, "archiv.nr"), "0\r\n");
        EXPECT_EQ(r.text(18, 2, 76), std::string(76, ' '));
        EXPECT_EQ(r.attr(18, 2), 0x77);
        for (int slot = 1; slot <= frame::files::kSlots; ++slot) EXPECT_TRUE(store::exists(r, "!" + std::to_string(slot)));
    }
}

TEST(FullStore, YesGoesStraightToTheDeletionList) {
    rig::Rig r;
    fillAllSlots(r);
    QuestionSeen seen;
    watchQuestion(r, seen);
    r.press(pc::charKey('j'));

    EXPECT_TRUE(r.runHandler(archive::BALKEN));  // the script ends in the number field

    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.beepsBefore, 1);
    EXPECT_EQ(r.text(18, 4, 12), "<1> CD1     ");
    EXPECT_EQ(r.text(21, 22, 12), "<8> CD8     ");
    EXPECT_EQ(r.text(18, 40, 26), "Bitte geben Sie die Nummer");
    EXPECT_FALSE(store::shows(r.screen(), " Archiv löschen "));
}

}  // namespace
