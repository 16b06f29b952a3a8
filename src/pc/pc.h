#pragma once
// The emulated PC as the layers above see it: the screen in memory, input, the speaker and
// the clock. The screen reaches the device whenever the program waits for input, sleeps or
// plays a tone, and at most every 40 ms during long work (presentIfDue).

#include <optional>
#include <span>

#include "pc/clock.h"
#include "pc/console.h"
#include "pc/speaker.h"
#include "pc/text_screen.h"

namespace pc {

class Pc {
public:
    Pc(Console& console, Speaker& speaker, Clock& clock) : console_(console), speaker_(speaker), clock_(clock) {}

    TextScreen& screen() { return screen_; }
    const TextScreen& screen() const { return screen_; }
    Clock& clock() { return clock_; }

    void present();
    void presentIfDue();  // during long work: at most every 40 ms

    void sleep(double seconds);
    void play(const Tone& tone);
    void sound(double frequency, double ticks) { play(Tone{frequency, ticks * kTickMillis}); }
    // A sound that tells a result (speaker.h): the bell where no tones sound.
    void alert(std::span<const Tone> tones);

    // Is an input event waiting? Never waits and consumes nothing.
    bool inputPending();
    // The next input event; waits for it.
    InputEvent nextInput();

private:
    Console& console_;
    Speaker& speaker_;
    Clock& clock_;
    TextScreen screen_;
    std::optional<InputEvent> lookahead_;
    std::uint64_t lastPresent_ = 0;
    bool presented_ = false;
};

}  // namespace pc
