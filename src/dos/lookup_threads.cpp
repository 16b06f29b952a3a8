#include "dos/lookup_threads.h"

#include <pthread.h>

#include <algorithm>
#include <csignal>
#include <thread>

namespace dos {

unsigned lookupWorkers(unsigned asked, unsigned most) {
    if (asked != 0) return asked;
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, most);
}

void blockSignalsOfThisThread() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
}

}  // namespace dos
