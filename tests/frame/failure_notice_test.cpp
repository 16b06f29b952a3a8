/*
 * Checks what becomes of a dos::Error thrown while the program runs: it is caught, shown in a box
 * that waits for a key, and the screen and settings are put back so that the menu can go on. The
 * rig queues key presses and looks at the screen in one sequence, so the place of a look among the
 * presses decides which moment it sees.
 */
#include "frame/failure_notice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <utility>
#include <string>

#include "dos/cp437.h"
#include "dos/errors.h"
#include "frame/program_state.h"
#include "pc/input.h"
#include "support/rig.h"

using frame::Programm;

namespace fs = std::filesystem;

TEST(Failures, AFailingHandlerClosesItsWindowsTellsWhatFailedAndTheProgramGoesOn) {
    rig::Rig r;
    r.prepareSecondStart();
    std::optional<std::pair<int, int>> title, line1, line2;
    // Queued ahead of Enter, so this look sees the notice while it still waits for its key.
    r.at([&](const pc::TextScreen& screen) {
        title = rig::findText(screen, " Fehler ");
        line1 = rig::findText(screen, "Fehler beim Schreiben: PEGASUS.spe");
        line2 = rig::findText(screen, "Zugriff verweigert");
    });
    r.press(pc::key::Enter);
    ASSERT_FALSE(r.runHandler([](Programm& p) {
        const pc::TextScreen menu = p.tk.screen();
        // The notice shows the title " Fehler " in spite of this setting, and must leave the
        // setting as the handler had it.
        p.tk.settings.DIAERRTITLE = "WICHTIGER HINWEIS";
        const bool ranThrough = runGuarded(p, [&p] {
            p.tk.OPENWINDOW(17, 2, 8, 76, 0x1F, 2, 2);
            p.tk.OPENWINDOW(19, 10, 4, 40, 0x4F, 1, 0);
            throw dos::Error("Schreiben", "PEGASUS.spe", "Zugriff verweigert");
        });
        EXPECT_FALSE(ranThrough);
        // Both windows opened in the guarded call are gone, though the throw skipped any code that
        // could have closed them.
        EXPECT_EQ(p.tk.windowCount(), 1);
        EXPECT_EQ(p.tk.screen(), menu);
        EXPECT_EQ(p.tk.settings.DIAERRTITLE, "WICHTIGER HINWEIS");  // the next notice's title is unchanged
    }));
    ASSERT_TRUE(title && line1 && line2);
    EXPECT_LT(title->first, line1->first);  // the title stands in the box's top line
    EXPECT_LT(line1->first, line2->first);
}

TEST(Failures, ALongFileNameKeepsItsEndInTheNotice) {
    const std::string name = "C:\\" + std::string(90, 'A') + "\\PEGASUS.spe";
    const std::string line = frame::failureLine1(dos::Error(dos::cp437("Löschen"), name, "Zugriff verweigert"));
    // "Fehler beim Löschen: " takes 21 bytes in code page 437 and the name 105, 126 together; with
    // the three dots, 46 bytes remain for the end of the name.
    EXPECT_EQ(line.size(), 70u);
    EXPECT_TRUE(line.starts_with(dos::cp437("Fehler beim Löschen: ...")));
    EXPECT_EQ(line.substr(line.size() - 12), "\\PEGASUS.spe");
}

TEST(Failures, AnUnreadableFilterFileIsToldOnEveryPassAndEscStillEnds) {
    rig::Rig r;
    r.prepareSecondStart();
    rig::writeFile(r.file("aktuell.cfg"), "PEGASUS \r\n");
    fs::create_directories(r.file("PEGASUS.spe"));  // exists, but cannot be read as a file
    int told = 0;
    auto noteNotice = [&told](const pc::TextScreen& screen) {
        if (rig::findText(screen, "PEGASUS.spe")) ++told;
    };
    r.at(noteNotice);
    r.press(pc::key::Enter);
    // A key without a function starts another pass, which reads the filter file again and so
    // brings the second notice.
    r.press(pc::charKey('x'));
    r.at(noteNotice);
    r.press(pc::key::Enter);
    r.press(pc::key::Esc);
    EXPECT_FALSE(r.run());  // the program ended on Esc
    EXPECT_EQ(told, 2);
    EXPECT_EQ(r.tones().size(), 20u);
}
