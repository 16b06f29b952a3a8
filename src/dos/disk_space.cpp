/*
 * Answers how much room a drive has from the drive's own figures, both zero when the drive is
 * null.
 */
#include "dos/disk_space.h"

namespace dos {

namespace {

class ReportedSpace final : public DiskSpace {
public:
    DriveSpace of(char, const Drive* drive) const override {
        if (!drive) return {};
        return {drive->freeBytes(), drive->totalBytes()};
    }
};

}  // namespace

const DiskSpace& reportedSpace() {
    static const ReportedSpace space;
    return space;
}

}  // namespace dos
