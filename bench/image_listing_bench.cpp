// The listing F8 makes of a CD image: opens the image and writes the whole tree through the
// image drive as a listing file. Prints the wall time of that work, the peak resident memory
// of the process and the line count.
//
//   image_listing_bench IMAGE LISTING   ->   seconds=0.0062 peak_kib=3712 lines=20220

#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include "dos/errors.h"
#include "dos/image_drive.h"
#include "dos/tree_listing.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s IMAGE LISTING\n", argv[0]);
        return 2;
    }
    try {
        const auto start = std::chrono::steady_clock::now();
        const dos::ImageDrive drive(argv[1]);
        if (!drive.ready()) {
            std::fprintf(stderr, "%s: no readable ISO 9660 image\n", argv[1]);
            return 1;
        }
        const std::uint64_t lines = dos::writeTreeListing(drive, 'F', argv[2]).lines;
        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("seconds=%.5f peak_kib=%ld lines=%llu\n", seconds.count(), usage.ru_maxrss,
                    static_cast<unsigned long long>(lines));
    } catch (const dos::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
