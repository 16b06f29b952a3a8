#pragma once
// The sound card's speaker (only in builds with ALSA): square waves on the "default"
// device, which stays open so that tones in a row sound as one.

#include <memory>

#include "pc/speaker.h"

namespace pc {

// Null when the sound library is not installed or the default device does not open; ALSA's
// own error texts stay quiet. The library is loaded with the first speaker.
std::unique_ptr<Speaker> openAlsaSpeaker(Clock& clock);

}  // namespace pc
