#include "pc/clock.h"
#include "pc/speaker.h"

namespace pc {

void SilentSpeaker::play(const Tone& tone) {
    if (tone.milliseconds > 0) clock_.sleepMicros(static_cast<std::uint64_t>(tone.milliseconds * 1000.0));
}

}  // namespace pc
