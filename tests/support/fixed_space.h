#pragma once
// Drives of a given size: fixed free and total bytes for the letters given, what the drive
// reports for the others.

#include <cctype>
#include <cstdint>
#include <map>

#include "dos/disk_space.h"

namespace rig {

class FixedSpace final : public dos::DiskSpace {
public:
    void set(char letter, std::uint64_t freeBytes, std::uint64_t totalBytes) {
        fixed_[upper(letter)] = dos::DriveSpace{freeBytes, totalBytes};
    }
    dos::DriveSpace of(char letter, const dos::Drive* drive) const override {
        const auto it = fixed_.find(upper(letter));
        return it != fixed_.end() ? it->second : dos::reportedSpace().of(letter, drive);
    }

private:
    static char upper(char letter) { return static_cast<char>(std::toupper(static_cast<unsigned char>(letter))); }
    std::map<char, dos::DriveSpace> fixed_;
};

}  // namespace rig
