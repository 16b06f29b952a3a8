#pragma once
// The PC speaker: square-wave tones of a frequency and a length. play() returns when the
// tone has ended.

#include <memory>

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
};

// No sound device: only waits the tone's length.
class SilentSpeaker final : public Speaker {
public:
    explicit SilentSpeaker(Clock& clock) : clock_(clock) {}
    void play(const Tone& tone) override;

private:
    Clock& clock_;
};

// The ALSA speaker when the default sound device opens, else the silent one.
std::unique_ptr<Speaker> openSpeaker(Clock& clock);

}  // namespace pc
