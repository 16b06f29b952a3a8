// F7: the taken slots as buttons; the chosen one becomes the loaded archive.
#include <gtest/gtest.h>

#include "archive/archive.h"
#include "archive/archive_state.h"
#include "archive_helpers.h"

using frame::Programm;

namespace {

// Slots 1, 3 and 8 taken, slot 5 held by a stray file only; a mark where slot 2's button
// would stand shows that free places are left as they were.
class LoadDialogue : public ::testing::Test {
protected:
    void SetUp() override {
        store::writeSlot(r, 1, "PEGASUS ");
        store::writeSlot(r, 3, "ORION   ");
        store::writeSlot(r, 8, "VEGA    ");
        // Queued before the keys that a test adds, so the snapshot shows the dialogue before any
        // choice.
        r.at([this](const pc::TextScreen& s) { dialogue = s; });
    }
    // True when the script ran out while the dialogue still waited, false when the handler
    // returned by itself.
    bool run() {
        return r.runHandler([](Programm& p) {
            p.tk.PRINTF(18, 25, "MARK", 0x75);
            archive::ALLEARCHIVE(p);
        });
    }
    rig::Rig r;
    pc::TextScreen dialogue;
};

// Four buttons stand in a row, 18 columns apart from column 7: slot 3 at 7 + 2 * 18 = 43, slot 8
// in the second row at 7 + 3 * 18 = 61. The letter follows the slot, from A for 1 to H for 8.
TEST_F(LoadDialogue, ButtonsStandAtTheirSlotsPlaces) {
    EXPECT_TRUE(run());  // the script ends while the dialogue waits

    EXPECT_EQ(dialogue.text(18, 7, 14), "Alt+A PEGASUS ");
    EXPECT_EQ(dialogue.text(18, 43, 14), "Alt+C ORION   ");
    EXPECT_EQ(dialogue.text(21, 61, 14), "Alt+H VEGA    ");
    EXPECT_EQ(dialogue.text(18, 25, 4), "MARK");
    EXPECT_EQ(dialogue.text(21, 7, 5), "     ");
    EXPECT_EQ(dialogue.text(23, 37, 13), "Alt+X ABBRUCH");  // the flat button pads its text
    // "Alt+" and the slot letter in the key colour, the name in the text colour.
    EXPECT_EQ(dialogue.attr(18, 7), dialogue.attr(18, 11));
    // Column 7 starts "Alt+", column 11 is the slot letter and column 13 the first letter of the
    // name.
    EXPECT_NE(dialogue.attr(18, 7), dialogue.attr(18, 13));
}

struct Choice {
    const char* what;
    std::uint16_t key;       // 0: a click instead
    int clickRow, clickCol;  // for a click
    const char* aktuell;     // aktuell.cfg afterwards
    long sweeps;
    // True when the window is wiped on return, false when the buttons are left standing.
    bool cleared;
};
void PrintTo(const Choice& c, std::ostream* os) { *os << c.what; }

class LoadChoice : public LoadDialogue, public ::testing::WithParamInterface<Choice> {};

TEST_P(LoadChoice, ActsOnTheKey) {
    const Choice& c = GetParam();
    if (c.key != 0) r.press(c.key);
    else r.click(c.clickRow, c.clickCol);

    // Each case ends the dialogue, even a key that belongs to no button: the handler returns
    // instead of asking again.
    EXPECT_FALSE(run());

    EXPECT_EQ(store::content(r, "aktuell.cfg"), std::string(c.aktuell) + "\r\n");
    EXPECT_EQ(store::sweeps(r), c.sweeps);
    EXPECT_EQ(store::beeps(r), 0);
    if (c.cleared) {
        EXPECT_EQ(r.text(18, 2, 76), std::string(76, ' '));
    } else {
        EXPECT_EQ(r.text(18, 7, 14), "Alt+A PEGASUS ");
    }
}

// Esc, Alt+X and a click at column 40, inside ABBRUCH (37 to 49), all cancel: the sweep sounds and
// the window is wiped, but no archive is loaded. Alt+B for the free slot 2 and Enter leave without
// either.
INSTANTIATE_TEST_SUITE_P(
    Keys, LoadChoice,
    ::testing::Values(Choice{"altC", pc::altKey('C'), 0, 0, "ORION   ", 1, true},
                      Choice{"clickSlot8", 0, 21, 65, "VEGA    ", 1, true},
                      Choice{"esc", pc::key::Esc, 0, 0, "* LEER *", 1, true},
                      Choice{"altX", pc::altKey('X'), 0, 0, "* LEER *", 1, true},
                      Choice{"clickCancel", 0, 23, 40, "* LEER *", 1, true},
                      Choice{"altBFreeSlot", pc::altKey('B'), 0, 0, "* LEER *", 0, false},
                      Choice{"otherKey", pc::key::Enter, 0, 0, "* LEER *", 0, false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(LoadDialogue, ChosenNameKeepsItsBlanksInMemory) {
    r.press(pc::altKey('A'));
    EXPECT_FALSE(run());
    EXPECT_EQ(r.programm().AKTUELL, "PEGASUS ");
    // The index is the slot number less one: [0] is slot 1, [2] is slot 3.
    EXPECT_EQ(r.programm().state<archive::ArchiveState>().CDNAME1_8[0], "PEGASUS ");
    EXPECT_EQ(r.programm().state<archive::ArchiveState>().CDNAME1_8[2], "ORION   ");
}

// "!5.TXT" is enough to bring a button at slot 5's place, where the deletion list shows a blank.
// Choosing it beeps once and leaves aktuell.cfg without an archive.
TEST(LoadStray, AStrayFileGetsAButtonButLoadsNothing) {
    rig::Rig r;
    store::writeSlot(r, 1, "PEGASUS ");
    rig::writeFile(r.file("!5.TXT"), "stray");
    pc::TextScreen dialogue;
    r.at([&](const pc::TextScreen& s) { dialogue = s; });
    r.press(pc::altKey('E'));

    EXPECT_FALSE(r.runHandler(archive::ALLEARCHIVE));

    EXPECT_EQ(dialogue.text(21, 7, 6), "Alt+E ");
    EXPECT_EQ(store::content(r, "aktuell.cfg"), "* LEER *\r\n");
    EXPECT_EQ(store::beeps(r), 1);
}

// With no slot taken the button dialogue does not open: the two notices take one Enter each and
// the handler returns.
TEST(LoadEmptyStore, OneBeepAndTwoNotices) {
    rig::Rig r;
    std::string firstTitle;
    bool firstShown = false, secondShown = false;
    r.at([&](const pc::TextScreen& s) {
        // Read while the first notice is open, because the title is a shared setting that may
        // change before the run ends.
        firstTitle = r.tk().settings.DIAERRTITLE;
        firstShown = store::shows(s, "Noch keine Archive") && store::shows(s, "vorhanden...");
    });
    r.press(pc::key::Enter);
    r.at([&](const pc::TextScreen& s) {
        secondShown = store::shows(s, "WICHTIGER HINWEIS") && store::shows(s, "Rufen Sie <F8> auf, um erst einmal eine neue CD");
    });
    r.press(pc::key::Enter);

    EXPECT_FALSE(r.runHandler(archive::ALLEARCHIVE));

    EXPECT_TRUE(firstShown);
    EXPECT_EQ(firstTitle, " Fehler ");
    EXPECT_TRUE(secondShown);
    EXPECT_EQ(store::beeps(r), 1);
    EXPECT_EQ(store::content(r, "aktuell.cfg"), "* LEER *\r\n");
}

}  // namespace
