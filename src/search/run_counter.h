#pragma once
// A program-wide counter that counts within one run only (GEFUNDEN, GEF, DATEIZAHL): it is
// 0 again when the run ends, whichever way it ends.

#include <cstdint>

namespace search {

class RunCounter {
public:
    explicit RunCounter(std::uint64_t& counter) : counter_(counter) {}
    ~RunCounter() { counter_ = 0; }
    RunCounter(const RunCounter&) = delete;
    RunCounter& operator=(const RunCounter&) = delete;

private:
    std::uint64_t& counter_;
};

}  // namespace search
