/*
 * Checks the main menu's loop from outside: keys are queued in the rig, the program runs, and
 * screen, tones and files are compared. A pass of the loop deletes the result files, looks up the
 * filter file of the loaded archive and shows its pattern beside F3 before a key is taken. F2 to
 * F10 sound a falling sweep ahead of their function, F1 opens the help in silence, and the other
 * keys tried leave screen and speaker as they were.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "frame/config_files.h"
#include "frame/program_state.h"
#include "pc/input.h"
#include "support/rig.h"

using frame::Programm;

namespace fs = std::filesystem;
using rig::writeFile;

namespace {

// The 20 tones from 10000 down to 500 Hz; the tests compare a run's first 20 tones with them.
std::vector<pc::Tone> sweep() {
    std::vector<pc::Tone> tones;
    for (int f = 10000; f >= 500; f -= 500) tones.push_back({static_cast<double>(f), 0.1 * pc::kTickMillis});
    return tones;
}

// A second start with the archive PEGASUS loaded.
void loadPegasus(rig::Rig& r) {
    r.prepareSecondStart();
    writeFile(r.file("aktuell.cfg"), "PEGASUS \r\n");
}

}  // namespace

TEST(KeyLoop, EachPassDeletesTheResultFilesAndShowsTheFilterAfresh) {
    rig::Rig r;
    loadPegasus(r);
    writeFile(r.file("PEGASUS.spe"), "*.ARJ\r\n");
    writeFile(r.file("finde.dat"), "alt\r\n");
    writeFile(r.file("FINDE.EIN"), "alt\r\n");

    std::vector<std::string> f3;
    // "<F3> kopiere *.ARJ" has 18 characters, so the 18 columns from column 14 hold the label and
    // the whole pattern.
    auto noteF3 = [&](const pc::TextScreen& screen) { f3.push_back(rig::screenText(screen, 15, 14, 18)); };
    r.at([&](const pc::TextScreen& screen) {
        noteF3(screen);
        EXPECT_FALSE(fs::exists(r.file("finde.dat")));
        EXPECT_FALSE(fs::exists(r.file("FINDE.EIN")));
        // Changed in the middle of the first pass: the next one must fall back to *.ZIP and delete
        // the new finde.dat, which shows that neither step is done just once at the start.
        fs::remove(r.file("PEGASUS.spe"));
        writeFile(r.file("finde.dat"), "neu\r\n");
    });
    r.press(pc::charKey('x'));  // no function: only the next pass
    r.at(noteF3);
    ASSERT_TRUE(r.run());

    EXPECT_EQ(f3, (std::vector<std::string>{"<F3> kopiere *.ARJ", "<F3> kopiere *.ZIP"}));
    EXPECT_FALSE(fs::exists(r.file("finde.dat")));
    EXPECT_EQ(r.textLike(7, 36, "<F7> Geladenes CD-Archiv = PEGASUS     "), "<F7> Geladenes CD-Archiv = PEGASUS     ");
    EXPECT_EQ(r.textLike(11, 36, "<F4> Nur PEGASUS-Archiv durchsuchen    "), "<F4> Nur PEGASUS-Archiv durchsuchen    ");
    EXPECT_TRUE(r.tones().empty());
}

TEST(KeyLoop, TheFilterLookupWantsExactlyTheLoadedArchivesFilterFile) {
    struct Case {
        std::string aktuell;
        std::map<std::string, std::string> files;
        std::string dateiformat;
    };
    // The rows cover, in order: decoy files that must not be taken for "* LEER *", no file at all,
    // an exact match, a match in other letter case, a longer line of which just *.TXT is used, and
    // a name whose inner and trailing blanks are dropped, so that "WIN 95  " finds WIN95.spe.
    const Case cases[] = {
        {"* LEER *", {{"OTHER.spe", "*.ARJ\r\n"}, {"*LEER*.txt", "*.ARJ\r\n"}}, "*.ZIP"},
        {"PEGASUS ", {}, "*.ZIP"},
        {"PEGASUS ", {{"PEGASUS.spe", "*.ARJ\r\n"}}, "*.ARJ"},
        {"PEGASUS ", {{"pegasus.SPE", "*.LZH\r\n"}}, "*.LZH"},
        {"PEGASUS ", {{"PEGASUS.spe", "*.TXT,ALT\r\n"}}, "*.TXT"},
        {"WIN 95  ", {{"WIN95.spe", "*.EXE\r\n"}}, "*.EXE"},
    };
    for (const Case& c : cases) {
        rig::Rig r;
        r.prepareSecondStart();
        writeFile(r.file("aktuell.cfg"), c.aktuell + "\r\n");
        for (const auto& [name, bytes] : c.files) writeFile(r.file(name), bytes);
        // The handler is empty because the lookup under test has already happened by the time one
        // is called.
        ASSERT_FALSE(r.runHandler([](Programm&) {}));
        EXPECT_EQ(r.programm().DATEIFORMAT, c.dateiformat) << c.aktuell;
    }
}

TEST(KeyLoop, ANameWithTrailingBlanksFindsTheSameFilterFile) {
    rig::Rig r;
    loadPegasus(r);
    writeFile(r.file("PEGASUS.spe"), "*.ARJ\r\n");
    ASSERT_FALSE(r.runHandler([](Programm& p) {
        p.AKTUELL = "PEGASUS ";  // as the load dialogue sets it
        frame::config::filterLookup(p);
        EXPECT_EQ(p.DATEIFORMAT, "*.ARJ");
    }));
}

TEST(KeyLoop, EveryMenuKeyButF1PlaysTheSweepFirstOtherKeysDoNothing) {
    const std::uint16_t sweepKeys[] = {pc::key::F10, pc::key::F9, pc::key::F8, pc::key::F7, pc::key::F6,
                                       pc::key::F5,  pc::key::F4, pc::key::F3, pc::key::F2};
    for (std::uint16_t key : sweepKeys) {
        rig::Rig r;
        r.prepareSecondStart();
        r.press(key);
        r.run();
        // At least 20, since the function behind the key may sound tones of its own after the
        // sweep.
        ASSERT_GE(r.tones().size(), 20u) << std::hex << key;
        EXPECT_EQ(std::vector<pc::Tone>(r.tones().begin(), r.tones().begin() + 20), sweep()) << std::hex << key;
    }
    const std::uint16_t quietKeys[] = {pc::key::Enter, pc::charKey('a'), pc::altKey('X'), 0x5400 /* Shift+F1 */,
                                       0x6800 /* Alt+F1 */, pc::key::Up};
    for (std::uint16_t key : quietKeys) {
        rig::Rig r;
        r.prepareSecondStart();
        pc::TextScreen before;
        // The look is queued before the key, so it holds the menu as it was without the key's
        // effect.
        r.at([&before](const pc::TextScreen& screen) { before = screen; });
        r.press(key);
        ASSERT_TRUE(r.run()) << std::hex << key;
        EXPECT_TRUE(r.tones().empty()) << std::hex << key;
        EXPECT_EQ(r.screen(), before) << std::hex << key;
    }
}

TEST(KeyLoop, F8ClearsTheMessageAreaBeforeItsSweepF10LeavesItAlone) {
    for (std::uint16_t key : {pc::key::F8, pc::key::F10}) {
        rig::Rig r;
        for (int box = 0; box < 3; ++box) r.press(pc::key::Enter);  // through the first-start guidance
        // A marker that cannot be on the screen: it tells a missing sweep from an empty area, and
        // lets the hook below keep the screen of the first tone only.
        std::string areaAtSweep = "(no sweep)";
        // The hook is set from within the run, after the three boxes are closed, so tones sounded
        // earlier cannot be taken for the sweep.
        r.at([&r, &areaAtSweep](const pc::TextScreen&) {
            r.speaker().onTone([&r, &areaAtSweep](const pc::Tone&) {
                if (areaAtSweep == "(no sweep)") areaAtSweep = rig::screenText(r.pc().screen(), 18, 8, 43);
            });
        });
        r.press(key);
        r.run();
        if (key == pc::key::F8)
            EXPECT_EQ(areaAtSweep, std::string(43, ' '));
        else
            EXPECT_EQ(areaAtSweep, "<F10> zum Einrichten des Laufwerks aufrufen");
    }
}

TEST(KeyLoop, F1OpensTheHelpAtItsFirstTopicWithoutASweep) {
    rig::Rig r;
    r.prepareSecondStart();
    r.installHelp();
    pc::TextScreen menu;
    bool titled = false, atTopic = false;
    r.at([&menu](const pc::TextScreen& screen) { menu = screen; });
    r.press(pc::key::F1);
    r.at([&](const pc::TextScreen& screen) {
        titled = rig::findText(screen, " RT-HILFE ").has_value();
        atTopic = rig::findText(screen, "Das erste Mal").has_value();
    });
    r.press(pc::key::Esc);  // leaves the help
    // run returns false when Esc ends the program, so true shows that this Esc closed the help
    // alone.
    ASSERT_TRUE(r.run());
    EXPECT_TRUE(titled);
    EXPECT_TRUE(atTopic);
    EXPECT_EQ(r.screen(), menu);
    EXPECT_TRUE(r.tones().empty());
}
