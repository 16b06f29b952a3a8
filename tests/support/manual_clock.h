#pragma once
// A clock that only moves when the program sleeps: tests never wait.

#include "pc/clock.h"

namespace rig {

class ManualClock final : public pc::Clock {
public:
    std::uint64_t nowMicros() override { return now_; }
    void sleepMicros(std::uint64_t us) override { now_ += us; }
    void advance(std::uint64_t us) { now_ += us; }

private:
    std::uint64_t now_ = 1'000'000;
};

}  // namespace rig
