#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frame/program_state.h"
#include "pc/input.h"
#include "support/rig.h"

namespace {

// What the user saw when a box waited for confirmation.
struct Box {
    std::uint64_t at;
    std::size_t tonesBefore;
    bool titled, line1, line2;
};

}  // namespace

TEST(StartUpGuidance, FirstStartShowsThreeBoxesWithSweepsAndWaitsInOrder) {
    rig::Rig r;
    std::vector<Box> boxes;
    const char* lines[3][2] = {
        {"Beim ersten Mal helfe ich Ihnen durch den Programm-Aufbau.", "Sie werden sehen, es ist nicht schwer..."},
        {"Wählen Sie zunächst den Menüpunkt CD-ROM-Laufwerk <F10>", "falls Sie eine andere Laufwerks-Kennung haben"},
        {"Richten Sie danach mit <F9> das Ziellaufwerk ein", "Ziellaufwerk = dorthin sollen die Dateien kopiert werden"},
    };
    for (const auto& box : lines) {
        r.at([&r, &boxes, box](const pc::TextScreen& screen) {
            boxes.push_back({r.clock().nowMicros(), r.tones().size(), rig::findText(screen, "WICHTIGER HINWEIS").has_value(),
                             rig::findText(screen, box[0]).has_value(), rig::findText(screen, box[1]).has_value()});
        });
        r.press(pc::key::Enter);
    }
    const std::uint64_t start = r.clock().nowMicros();
    ASSERT_TRUE(r.run());  // ends waiting in the key loop

    ASSERT_EQ(boxes.size(), 3u);
    ASSERT_EQ(r.tones().size(), 60u);
    const auto& begins = r.speaker().startMicros();
    auto sweepStart = [&](int k) { return begins[20 * k]; };
    auto sweepEnd = [&](int k) {
        return begins[20 * k + 19] + static_cast<std::uint64_t>(r.tones()[20 * k + 19].milliseconds * 1000.0);
    };
    // Wait 1 s, sweep, box; wait 0.5 s, sweep, box; sweep, wait 0.5 s, box.
    EXPECT_EQ(sweepStart(0), start + 1'000'000);
    EXPECT_EQ(boxes[0].at, sweepEnd(0));
    EXPECT_EQ(sweepStart(1), boxes[0].at + 500'000);
    EXPECT_EQ(boxes[1].at, sweepEnd(1));
    EXPECT_EQ(sweepStart(2), boxes[1].at);
    EXPECT_EQ(boxes[2].at, sweepEnd(2) + 500'000);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(boxes[k].tonesBefore, 20 * (k + 1)) << k;
        EXPECT_TRUE(boxes[k].titled && boxes[k].line1 && boxes[k].line2) << k;
    }

    EXPECT_EQ(r.text(18, 8, 43), "<F10> zum Einrichten des Laufwerks aufrufen");
    EXPECT_EQ(r.text(19, 8, 47), "<F9>  zum Einrichten des Kopierzieles aufrufen.");
    EXPECT_EQ(r.text(20, 8, 45), "<F8>  zum Archivieren der ersten CD aufrufen.");
    for (int row : {18, 19, 20}) EXPECT_EQ(r.attr(row, 8), 0x75);
    EXPECT_EQ(r.programm().ANFANG, 1);
}

// The guidance names the program directory and the drive table of this computer, their
// start given up for "..." where a path is wider than the message area.
TEST(StartUpGuidance, NamesTheProgramDirectoryAndTheDriveTable) {
    rig::Rig r;
    for (int box = 0; box < 3; ++box) r.press(pc::key::Enter);
    ASSERT_TRUE(r.run());

    const std::string dir = r.programDir().string();
    ASSERT_LE(dir.size() + 14, 49u) << "the rig's directory is too long for this test";
    EXPECT_EQ(r.textLike(22, 8, "Programmverzeichnis: " + dir), "Programmverzeichnis: " + dir);
    EXPECT_EQ(r.textLike(23, 8, "Laufwerke:           " + dir + "/laufwerke.cfg"),
              "Laufwerke:           " + dir + "/laufwerke.cfg");
    for (int row : {22, 23}) EXPECT_EQ(r.attr(row, 8), 0x75);
}

// A start that moved the archives of an earlier version out of the build tree says where
// they are now, once, after an attention sweep.
TEST(StartUpGuidance, TellsWhereTheMovedArchivesAreNow) {
    for (bool moved : {false, true}) {
        rig::Rig r;
        r.prepareSecondStart();
        if (moved) r.programm().formerMove = {r.root() / "build", 9, {}};
        bool told = false;
        if (moved) {
            r.at([&](const pc::TextScreen& s) {
                told = rig::findText(s, "ARCHIVE UMGEZOGEN").has_value() &&
                       rig::findText(s, "Die Archive aus dem Build-Verzeichnis liegen jetzt in").has_value() &&
                       rig::findText(s, r.programDir().string()).has_value();
            });
            r.press(pc::key::Enter);
        }
        ASSERT_TRUE(r.run());
        EXPECT_EQ(told, moved);
        EXPECT_EQ(r.tones().size(), moved ? 20u : 0u);
        EXPECT_FALSE(r.find("ARCHIVE UMGEZOGEN"));
    }
}

// Archives that could not move are named, with the build tree that still holds them.
TEST(StartUpGuidance, NamesTheArchivesLeftInTheBuildTree) {
    rig::Rig r;
    r.prepareSecondStart();
    r.programm().formerMove = {"/home/anna/cdarchiv/build", 4, {"PEGASUS", "HUGE"}};
    bool told = false;
    r.press(pc::key::Enter);  // the notice of what moved
    r.at([&](const pc::TextScreen& s) {
        told = rig::findText(s, "ARCHIVE NICHT UMGEZOGEN").has_value() &&
               rig::findText(s, "Nicht umgezogen: PEGASUS HUGE").has_value() &&
               rig::findText(s, "bleiben in /home/anna/cdarchiv/build").has_value();
    });
    r.press(pc::key::Enter);
    ASSERT_TRUE(r.run());
    EXPECT_TRUE(told);
    EXPECT_FALSE(r.find("ARCHIVE NICHT UMGEZOGEN"));
}
