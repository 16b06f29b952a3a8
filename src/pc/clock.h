#pragma once
// Time as the program sees it. The real clock sleeps; tests use a manual clock, so no test
// ever waits.

#include <cstdint>

namespace pc {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint64_t nowMicros() = 0;          // monotonic
    virtual void sleepMicros(std::uint64_t us) = 0;
};

class SystemClock final : public Clock {
public:
    std::uint64_t nowMicros() override;
    void sleepMicros(std::uint64_t us) override;
};

}  // namespace pc
