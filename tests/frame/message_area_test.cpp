/*
 * Checks the two sounds and the clearing of the message area against exact values. The rig records
 * tones and keeps its own clock, so durations are compared in timer ticks, and screen cells are
 * read back with text and attribute.
 */
#include "frame/message_area.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/program_state.h"
#include "pc/speaker.h"
#include "support/rig.h"

using frame::Programm;

TEST(Sounds, TheSweepFallsInTwentyTonesFrom10000To500Hz) {
    rig::Rig r;
    TOENE(r.programm());
    std::vector<pc::Tone> expected;
    // 10000, 9500 and so on down to 500 gives (10000 - 500) / 500 + 1 = 20 tones.
    for (int f = 10000; f >= 500; f -= 500) expected.push_back({static_cast<double>(f), 0.1 * pc::kTickMillis});
    EXPECT_EQ(r.tones(), expected);
    EXPECT_TRUE(r.speaker().alerts().empty());  // no bell where tones cannot sound
}

TEST(Sounds, TheBeepSoundsFourAndAHalfTicksAndGoesOnAfterEight) {
    rig::Rig r;
    const std::uint64_t start = r.clock().nowMicros();
    BEEP(r.programm());
    EXPECT_EQ(r.tones(), (std::vector<pc::Tone>{{800, 4.5 * pc::kTickMillis}}));
    EXPECT_EQ(r.speaker().alerts(), (std::vector<std::vector<pc::Tone>>{r.tones()}));  // the bell without tones
    EXPECT_NEAR(static_cast<double>(r.clock().nowMicros() - start), 8 * pc::kTickMillis * 1000, 2);
}

TEST(MessageArea, ClearingBlanksColumns2To77AndLeavesTheColourLightGrey) {
    rig::Rig r;
    ASSERT_FALSE(r.runHandler([](Programm& p) {
        for (int row = 17; row <= 24; ++row) p.tk.PRINTF(row, 1, std::string(80, 'X'), 0x1E);
        LOESCHEN(p);
    }));
    for (int row = 17; row <= 24; ++row) {
        // Column 1 keeps its X, 76 blanks fill columns 2 to 77, and columns 78 to 80 keep theirs:
        // 1 + 76 + 3 = 80.
        EXPECT_EQ(r.text(row, 1, 80), "X" + std::string(76, ' ') + "XXX") << row;
        EXPECT_EQ(r.attr(row, 2), 0x77);
        EXPECT_EQ(r.attr(row, 77), 0x77);
        EXPECT_EQ(r.attr(row, 78), 0x1E);
    }
}
