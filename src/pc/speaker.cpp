#include "pc/speaker.h"

#ifdef CDARCHIV_HAVE_ALSA
#include "pc/speaker_alsa.h"
#endif

namespace pc {

std::unique_ptr<Speaker> openSpeaker(Clock& clock) {
#ifdef CDARCHIV_HAVE_ALSA
    if (auto speaker = openAlsaSpeaker(clock)) return speaker;
#endif
    return std::make_unique<SilentSpeaker>(clock);
}

}  // namespace pc
