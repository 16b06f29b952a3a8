#pragma once
// The disc an archive remembers (frame/program_files.h), checked against the disc that
// stands at its path now: a dump replaced by another disc is never read as the archive's.
//
// While F2 copies from the loaded archive's disc, or the catalogue build reads it, the disc
// the archive remembers is the disc in the drive its listing names, where that drive is
// "auto" with no disc present or not mapped at all. A drive mapped to a path keeps its
// mapping: that is the disc the user put in.

#include <filesystem>
#include <optional>
#include <string>

#include "dos/drives.h"

namespace frame {

struct Programm;

enum class DiscState {
    Same,        // the disc it was
    Unknown,     // readable, but the record (of an older version) does not say what it was
    Other,       // another disc at the remembered path
    Unreadable,  // nothing readable there; `why` says what the system said
};

struct CheckedDisc {
    std::filesystem::path path;
    DiscState state = DiscState::Unreadable;
    std::string why;  // code page 437, for Unreadable
};

// Nothing for an archive without a record. `archive` is the archive's name (blanks
// removed). Throws dos::Error when the record cannot be read.
std::optional<CheckedDisc> checkRememberedDisc(const std::filesystem::path& dir, const std::string& archive);

class RememberedDiscInDrive {
public:
    // An archive without a record, or whose listing cannot be read, changes nothing; a
    // remembered dump that is now another disc is not put in the drive, which the notice
    // tells, naming the path. A record without what its disc is gains it here.
    RememberedDiscInDrive(Programm& p, const std::string& archive);
    ~RememberedDiscInDrive();
    RememberedDiscInDrive(const RememberedDiscInDrive&) = delete;
    RememberedDiscInDrive& operator=(const RememberedDiscInDrive&) = delete;

private:
    dos::Drives& drives_;
    char letter_ = 0;
};

}  // namespace frame
