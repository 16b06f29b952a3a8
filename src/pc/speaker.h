#pragma once
// The PC speaker: square-wave tones of a frequency and a length. play() returns when the
// tone has ended. Where no tones can sound (no sound device, a remote session), a sound
// that tells a result rings the terminal's bell instead and every other sound is silent;
// each still takes its time, so the program keeps its pace.

#include <functional>
#include <memory>
#include <span>
#include <string_view>

namespace pc {

class Clock;

// One PC timer tick, 1/18.2 second, in milliseconds.
inline constexpr double kTickMillis = 1000.0 / 18.2;

struct Tone {
    double frequency = 0;     // Hz; 0 is a rest
    double milliseconds = 0;
    bool operator==(const Tone&) const = default;
};

class Speaker {
public:
    virtual ~Speaker() = default;
    virtual void play(const Tone& tone) = 0;
    // A sound that tells a result, such as the beep or the not-found tune: its tones in a
    // row, where tones sound.
    virtual void alert(std::span<const Tone> tones) {
        for (const Tone& tone : tones) play(tone);
    }
};

// No tones: every sound only waits its length.
class SilentSpeaker final : public Speaker {
public:
    explicit SilentSpeaker(Clock& clock) : clock_(clock) {}
    void play(const Tone& tone) override;

private:
    Clock& clock_;
};

// No tones, but a sound that tells a result rings the bell once as it starts.
class BellSpeaker final : public Speaker {
public:
    BellSpeaker(Clock& clock, std::function<void()> ringBell) : silent_(clock), ringBell_(std::move(ringBell)) {}
    void play(const Tone& tone) override { silent_.play(tone); }
    void alert(std::span<const Tone> tones) override;

private:
    SilentSpeaker silent_;
    std::function<void()> ringBell_;
};

// The setting CDARCHIV_SOUND: auto (the default, also for an unknown value), alsa, bell, off.
enum class SoundChoice { Auto, Alsa, Bell, Off };
SoundChoice soundChoiceNamed(std::string_view setting);

// auto: the bell in a remote session, else the sound device; alsa: the sound device; where
// it does not open, the bell. bell and off as named.
std::unique_ptr<Speaker> openSpeaker(SoundChoice choice, bool remoteSession, Clock& clock, std::function<void()> ringBell);

}  // namespace pc
