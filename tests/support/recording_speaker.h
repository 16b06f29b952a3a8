#pragma once
// A speaker that records every tone and lets the manual clock run for its length.

#include <vector>

#include "pc/speaker.h"
#include "support/manual_clock.h"

namespace rig {

class RecordingSpeaker final : public pc::Speaker {
public:
    explicit RecordingSpeaker(ManualClock& clock) : clock_(clock) {}
    void play(const pc::Tone& tone) override {
        tones_.push_back(tone);
        clock_.sleepMicros(static_cast<std::uint64_t>(tone.milliseconds * 1000.0));
    }
    const std::vector<pc::Tone>& tones() const { return tones_; }
    void clear() { tones_.clear(); }

private:
    ManualClock& clock_;
    std::vector<pc::Tone> tones_;
};

}  // namespace rig
