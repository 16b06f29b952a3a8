/*
 * Checks how music macros become lists of tones and how such a list reaches the speaker. The
 * parser tests compare frequency and length tone by tone, a frequency of 0 being a rest. The
 * playing test then uses the parser's own output as its expectation, so it relies on the parser
 * tests for the values.
 */
#include "pc/music.h"

#include <gtest/gtest.h>

#include <vector>

#include "pc/pc.h"
#include "support/manual_clock.h"
#include "support/recording_speaker.h"
#include "support/scripted_console.h"

namespace {

// A whole note is four beats, 4 * 60,000 ms / 255, and a sixty-fourth is 1/64 of that.
constexpr double kSixtyFourthAt255 = 240'000.0 / (255 * 64);  // about 14.7 ms

std::vector<double> frequencies(const std::vector<pc::Tone>& tones) {
    std::vector<double> out;
    for (const auto& t : tones) out.push_back(t.frequency);
    return out;
}

// The way up covers octaves 1 and 2. The "<" after P16 already drops to octave 1, so the way down
// covers octaves 1 and 0: half, then a quarter of the octave 2 values.
TEST(Music, NotFoundTuneRunsUpTwoOctavesAndDownAgain) {
    auto tones = pc::parseMusic("T255L64MLO1CDEFGAB>CDEFGABP16<BAGFEDC<BAGFEDCP32");
    const std::vector<double> octave2{264, 297, 330, 352, 396, 440, 495};
    std::vector<double> expected;
    for (double f : octave2) expected.push_back(f / 2);
    for (double f : octave2) expected.push_back(f);
    expected.push_back(0);
    for (auto it = octave2.rbegin(); it != octave2.rend(); ++it) expected.push_back(*it / 2);
    for (auto it = octave2.rbegin(); it != octave2.rend(); ++it) expected.push_back(*it / 4);
    expected.push_back(0);

    ASSERT_EQ(tones.size(), expected.size());
    for (std::size_t i = 0; i < tones.size(); ++i) EXPECT_NEAR(tones[i].frequency, expected[i], 1e-9) << "tone " << i;
    // First and last note of each run; the rests sit at 14 and 29.
    for (std::size_t i : {0, 13, 15, 28}) EXPECT_NEAR(tones[i].milliseconds, kSixtyFourthAt255, 1e-9) << "tone " << i;
    EXPECT_NEAR(tones[14].milliseconds, 4 * kSixtyFourthAt255, 1e-9);  // P16
    EXPECT_NEAR(tones[29].milliseconds, 2 * kSixtyFourthAt255, 1e-9);  // P32
}

TEST(Music, SharpsFlatsLengthsDotsAndNumberedNotes) {
    struct Case {
        const char* macro;
        std::vector<pc::Tone> tones;
    };
    // Each dot multiplies by 1.5: the half note "C2." lasts 1000 * 1.5 = 1500 ms, and "L16A.."
    // lasts 125 * 2.25 = 281.25 ms. ML fills the whole length, while MN and MS split off a rest of
    // 1/8 or 1/4, which makes two tones of one note.
    const double quarter = 500;  // T120
    const Case cases[] = {
        {"MLO2C#", {{264 * 16.0 / 15, quarter}}},
        {"MLO2E+", {{352, quarter}}},                   // E sharp is F
        {"MLO2D-", {{297 * 15.0 / 16, quarter}}},
        {"MLO2C8C2.", {{264, quarter / 2}, {264, quarter * 3}}},
        {"MLO2L16A..", {{440, quarter / 4 * 2.25}}},
        {"ML O3 c >c <<c", {{528, quarter}, {1056, quarter}, {264, quarter}}},
        {"MLT60P4", {{0, 1000}}},
        {"MLN25N0N26", {{264, quarter}, {0, quarter}, {264 * 16.0 / 15, quarter}}},
        {"MNO2C", {{264, quarter * 7 / 8}, {0, quarter / 8}}},
        {"MSO2C", {{264, quarter * 3 / 4}, {0, quarter / 4}}},
        {"MLO9C", {{264 * 4, quarter}}},  // octave out of range: the default octave 4 stays
    };
    for (const auto& c : cases) {
        auto tones = pc::parseMusic(c.macro);
        // Must stop the test on a mismatch, since the loop indexes both lists by the same i.
        ASSERT_EQ(tones.size(), c.tones.size()) << c.macro;
        for (std::size_t i = 0; i < tones.size(); ++i) {
            EXPECT_NEAR(tones[i].frequency, c.tones[i].frequency, 1e-9) << c.macro << " tone " << i;
            EXPECT_NEAR(tones[i].milliseconds, c.tones[i].milliseconds, 1e-9) << c.macro << " tone " << i;
        }
    }
}

TEST(Music, PlayingSendsEveryToneToTheSpeakerAsOneAlert) {
    rig::ManualClock clock;
    rig::RecordingSpeaker speaker(clock);
    rig::ScriptedConsole console;
    pc::Pc pc(console, speaker, clock);
    pc::playMusic(pc, "T255L64MLO1CDP32");
    EXPECT_EQ(speaker.tones(), pc::parseMusic("T255L64MLO1CDP32"));
    EXPECT_EQ(frequencies(speaker.tones()), (std::vector<double>{132, 148.5, 0}));
    EXPECT_EQ(speaker.alerts(), (std::vector<std::vector<pc::Tone>>{speaker.tones()}));
}

}  // namespace
