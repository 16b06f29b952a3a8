// The speakers of a machine without tones: silent, or with the terminal's bell.
#include "pc/clock.h"
#include "pc/speaker.h"

namespace pc {

void SilentSpeaker::play(const Tone& tone) {
    if (tone.milliseconds > 0) clock_.sleepMicros(static_cast<std::uint64_t>(tone.milliseconds * 1000.0));
}

void BellSpeaker::alert(std::span<const Tone> tones) {
    if (tones.empty()) return;
    ringBell_();
    for (const Tone& tone : tones) silent_.play(tone);
}

}  // namespace pc
