// Where a host folder's lookups pay for their threads: reads one folder with its sizes and
// dates ROUNDS times on the caller's thread alone and ROUNDS times as the program does
// (worker threads past one batch), by turns, and prints the fastest round of each.
//
//   host_lookups_bench DIR ROUNDS   ->   caller=0.000412 workers=0.000198 entries=1024

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "dos/errors.h"
#include "dos/host_directory.h"
#include "dos/host_entry_lookups.h"

namespace {

double secondsOf(int dirFd, const dos::HostLookupLimits& limits, std::size_t& entries) {
    entries = 0;
    const auto start = std::chrono::steady_clock::now();
    dos::readLookedUpEntries(dirFd, "E:\\", [&](const dos::WalkEntry&) { ++entries; }, limits);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DIR ROUNDS\n", argv[0]);
        return 2;
    }
    const dos::OwnedFd dir(::open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid()) {
        std::perror(argv[1]);
        return 1;
    }
    dos::HostLookupLimits callerOnly;
    callerOnly.batchEntries = callerOnly.batchNameBytes = std::numeric_limits<std::size_t>::max();
    double caller = 1e9, workers = 1e9;
    std::size_t entries = 0;
    try {
        for (int round = 0; round < std::atoi(argv[2]); ++round) {
            caller = std::min(caller, secondsOf(dir.get(), callerOnly, entries));
            workers = std::min(workers, secondsOf(dir.get(), {}, entries));
        }
    } catch (const dos::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("caller=%.6f workers=%.6f entries=%zu\n", caller, workers, entries);
    return 0;
}
