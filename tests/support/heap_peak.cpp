/*
 * Keeps a running total of live heap bytes from the sanitizer's hooks, and the highest value it
 * reached. peakHeapGrowth sets the peak to the current total, runs the work and returns the
 * difference; without the sanitizer it returns nullopt and the work is not run.
 */
#include "support/heap_peak.h"

#if defined(__SANITIZE_ADDRESS__)
#include <algorithm>
#include <atomic>

// The sanitizer runtime's allocation interface (GCC ships the runtime without its header).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*allocated)(const volatile void*, std::size_t),
                                              void (*released)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void* p);
}

namespace {

// Signed, because freeing a block allocated before the hooks went in lowers the total without ever
// having raised it.
std::atomic<std::ptrdiff_t> liveBytes{0}, peakBytes{0};

void countAllocation(const volatile void*, std::size_t size) {
    const std::ptrdiff_t live = liveBytes += std::ptrdiff_t(size);
    // A failed exchange reloads peak, so the loop ends once another thread has stored a higher
    // value.
    std::ptrdiff_t peak = peakBytes.load();
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
    }
}

void countRelease(const volatile void* p) {
    liveBytes -= std::ptrdiff_t(__sanitizer_get_allocated_size(p));
}

}  // namespace

namespace rig {

std::optional<std::size_t> peakHeapGrowth(const std::function<void()>& work) {
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks(countAllocation, countRelease) != 0;
    if (!hooked) return std::nullopt;
    const std::ptrdiff_t before = liveBytes;
    peakBytes = before;
    work();
    return std::size_t(std::max<std::ptrdiff_t>(peakBytes - before, 0));
}

}  // namespace rig

#else

namespace rig {

std::optional<std::size_t> peakHeapGrowth(const std::function<void()>&) { return std::nullopt; }

}  // namespace rig

#endif
