#pragma once
// While F2 copies from the loaded archive's disc, or the catalogue build reads it, the disc
// the archive remembers (frame/program_files.h) is the disc in the drive its listing names,
// where that drive is "auto" with no disc present or not mapped at all. A drive mapped to a
// path keeps its mapping: that is the disc the user put in.

#include <filesystem>
#include <string>

#include "dos/drives.h"

namespace frame {

class RememberedDiscInDrive {
public:
    // `archive` is the archive's name (blanks removed). An archive without a record, or
    // whose listing cannot be read, changes nothing.
    RememberedDiscInDrive(dos::Drives& drives, const std::filesystem::path& dir, const std::string& archive);
    ~RememberedDiscInDrive();
    RememberedDiscInDrive(const RememberedDiscInDrive&) = delete;
    RememberedDiscInDrive& operator=(const RememberedDiscInDrive&) = delete;

private:
    dos::Drives& drives_;
    char letter_ = 0;
};

}  // namespace frame
