#pragma once
// How much room a drive has. The DOS services ask the drive itself; whoever builds them may
// hand in other figures (a test of a full disk or of a floppy does).

#include <cstdint>

#include "dos/drive.h"

namespace dos {

struct DriveSpace {
    std::uint64_t freeBytes = 0;
    std::uint64_t totalBytes = 0;
};

class DiskSpace {
public:
    virtual ~DiskSpace() = default;
    // The room on drive `letter`; `drive` is that drive when it is ready, otherwise null.
    virtual DriveSpace of(char letter, const Drive* drive) const = 0;
};

// What the drive itself reports; nothing for a drive that is not ready.
const DiskSpace& reportedSpace();

}  // namespace dos
