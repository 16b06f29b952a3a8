// The tree listing of a whole drive: lists a host directory as drive E: into a file and
// prints its wall time, the peak resident memory of the process and the line count.
//
//   tree_listing_bench DIR LISTING   ->   seconds=0.142 peak_kib=3712 lines=200000

#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include "dos/errors.h"
#include "dos/host_drive.h"
#include "dos/tree_listing.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DIR LISTING\n", argv[0]);
        return 2;
    }
    try {
        const dos::HostDrive drive(argv[1]);
        const auto start = std::chrono::steady_clock::now();
        const std::uint64_t lines = dos::writeTreeListing(drive, 'E', argv[2]).lines;
        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("seconds=%.4f peak_kib=%ld lines=%llu\n", seconds.count(), usage.ru_maxrss,
                    static_cast<unsigned long long>(lines));
    } catch (const dos::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
