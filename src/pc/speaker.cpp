/*
 * Turns the sound setting into a choice and the choice into a speaker the caller owns. A device
 * that does not open falls through to the bell, so the result is never null.
 */
#include "pc/speaker.h"

#ifdef CDARCHIV_HAVE_ALSA
#include "pc/speaker_alsa.h"
#endif

namespace pc {

SoundChoice soundChoiceNamed(std::string_view setting) {
    if (setting == "alsa") return SoundChoice::Alsa;
    if (setting == "bell") return SoundChoice::Bell;
    if (setting == "off") return SoundChoice::Off;
    return SoundChoice::Auto;
}

std::unique_ptr<Speaker> openSpeaker(SoundChoice choice, bool remoteSession, Clock& clock, std::function<void()> ringBell) {
    if (choice == SoundChoice::Off) return std::make_unique<SilentSpeaker>(clock);
    // Without ALSA compiled in nothing reads this, and an explicit alsa ends at the bell too.
    [[maybe_unused]] const bool wantsDevice = choice == SoundChoice::Alsa || (choice == SoundChoice::Auto && !remoteSession);
#ifdef CDARCHIV_HAVE_ALSA
    if (wantsDevice)
        if (auto speaker = openAlsaSpeaker(clock)) return speaker;
#endif
    return std::make_unique<BellSpeaker>(clock, std::move(ringBell));
}

}  // namespace pc
