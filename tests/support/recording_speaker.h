#pragma once
// A speaker that records every tone with the clock time it started at, and which of them
// made up alerts, and lets the manual clock run for its length. A test may look at the program at each tone (onTone).

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "pc/speaker.h"
#include "support/manual_clock.h"

namespace rig {

class RecordingSpeaker final : public pc::Speaker {
public:
    explicit RecordingSpeaker(ManualClock& clock) : clock_(clock) {}
    void play(const pc::Tone& tone) override {
        tones_.push_back(tone);
        startMicros_.push_back(clock_.nowMicros());
        if (onTone_) onTone_(tone);
        clock_.sleepMicros(static_cast<std::uint64_t>(tone.milliseconds * 1000.0));
    }
    // A sound that tells a result: its tones are recorded as any others, and once more here.
    void alert(std::span<const pc::Tone> tones) override {
        alerts_.emplace_back(tones.begin(), tones.end());
        Speaker::alert(tones);
    }
    const std::vector<pc::Tone>& tones() const { return tones_; }
    // The tones of each alert, in order: the ones a terminal bell stands for without sound.
    const std::vector<std::vector<pc::Tone>>& alerts() const { return alerts_; }
    // The clock time each tone of tones() started at.
    const std::vector<std::uint64_t>& startMicros() const { return startMicros_; }
    void clear() {
        tones_.clear();
        startMicros_.clear();
        alerts_.clear();
    }
    // Called as each tone starts, before the clock moves on.
    void onTone(std::function<void(const pc::Tone&)> hook) { onTone_ = std::move(hook); }

private:
    ManualClock& clock_;
    std::vector<pc::Tone> tones_;
    std::vector<std::uint64_t> startMicros_;
    std::vector<std::vector<pc::Tone>> alerts_;
    std::function<void(const pc::Tone&)> onTone_;
};

}  // namespace rig
