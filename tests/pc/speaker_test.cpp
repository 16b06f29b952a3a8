// The speakers of a machine without tones, and which speaker a setting chooses: a sound
// that tells a result rings the bell once as it starts, every other sound is silent, and
// each takes its time on the clock.
#include "pc/speaker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/manual_clock.h"

namespace {

struct Rang {
    std::vector<std::uint64_t> at;  // clock times of the rings
};

struct ChoiceCase {
    const char* what;
    pc::SoundChoice choice;
    bool remoteSession;
    bool rings;
};
// GoogleTest finds this by argument lookup and names the case in a failure instead of dumping its
// bytes.
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.what; }

class SpeakerChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(SpeakerChoice, AnAlertRingsOnceAtItsStartOtherTonesAreSilentAndAllTakeTheirTime) {
    rig::ManualClock clock;
    Rang rang;
    // The callback stands in for the terminal bell and notes the clock at the moment it is called,
    // which shows whether the ring comes before or after the waiting.
    auto speaker = pc::openSpeaker(GetParam().choice, GetParam().remoteSession, clock,
                                   [&] { rang.at.push_back(clock.nowMicros()); });
    const std::uint64_t start = clock.nowMicros();

    // 5.5 ms are 5,500 microseconds, so fractions of a millisecond must survive the conversion.
    speaker->play(pc::Tone{10000, 5.5});  // a tone of the attention sweep
    EXPECT_TRUE(rang.at.empty());
    EXPECT_EQ(clock.nowMicros() - start, 5'500u);

    const pc::Tone tune[] = {{132, 14}, {0, 30}, {264, 14}};
    speaker->alert(tune);
    // The ring carries the time at which the alert began, 5,500 after the start, so it comes
    // before the first tone is waited out and is not repeated for the other two.
    EXPECT_EQ(rang.at, GetParam().rings ? std::vector<std::uint64_t>{start + 5'500} : std::vector<std::uint64_t>{});
    // The alert adds 14 + 30 + 14 = 58 ms to the 5.5 ms before it; the rest in the middle counts
    // like a tone.
    EXPECT_EQ(clock.nowMicros() - start, 63'500u);
}

// Auto is listed with a remote session, where it rings like Bell, while Off stays silent in both
// kinds of session. The last argument turns what into the test name, so it must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Settings, SpeakerChoice,
                         ::testing::Values(ChoiceCase{"Bell", pc::SoundChoice::Bell, false, true},
                                           ChoiceCase{"BellRemote", pc::SoundChoice::Bell, true, true},
                                           ChoiceCase{"AutoRemote", pc::SoundChoice::Auto, true, true},
                                           ChoiceCase{"Off", pc::SoundChoice::Off, false, false},
                                           ChoiceCase{"OffRemote", pc::SoundChoice::Off, true, false}),
                         [](const auto& info) { return std::string(info.param.what); });

// The match is exact and respects case: "Bell" and the empty setting both give Auto.
TEST(SpeakerChoice, TheSettingNamesAlsaBellOrOffAndAnythingElseIsAuto) {
    const std::pair<const char*, pc::SoundChoice> cases[] = {
        {"alsa", pc::SoundChoice::Alsa}, {"bell", pc::SoundChoice::Bell},  {"off", pc::SoundChoice::Off},
        {"auto", pc::SoundChoice::Auto}, {"", pc::SoundChoice::Auto},      {"Bell", pc::SoundChoice::Auto},
        {"none", pc::SoundChoice::Auto},
    };
    for (const auto& [setting, choice] : cases) EXPECT_EQ(pc::soundChoiceNamed(setting), choice) << setting;
}

// A rest takes its time as well: 250 + 5.5 ms.
TEST(SilentSpeaker, WaitsTheTonesLengthOnTheClock) {
    rig::ManualClock clock;
    pc::SilentSpeaker speaker(clock);
    std::uint64_t start = clock.nowMicros();
    speaker.play(pc::Tone{440, 250});
    speaker.play(pc::Tone{0, 5.5});
    EXPECT_EQ(clock.nowMicros() - start, 255'500u);
}

}  // namespace
