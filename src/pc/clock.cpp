/*
 * Measures time on the steady clock, so changing the system time cannot bend an interval, and
 * sleeps by blocking the calling thread.
 */
#include "pc/clock.h"

#include <chrono>
#include <thread>

namespace pc {

std::uint64_t SystemClock::nowMicros() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

void SystemClock::sleepMicros(std::uint64_t us) { std::this_thread::sleep_for(std::chrono::microseconds(us)); }

}  // namespace pc
