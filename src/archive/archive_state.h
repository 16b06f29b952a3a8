#pragma once
// What the archive store's dialogues keep from one call to the next.

#include <array>
#include <string>

#include "frame/program_files.h"

namespace archive {

struct ArchiveState {
    std::array<std::string, frame::files::kSlots> CDNAME1_8;      // CDNAME1 .. CDNAME8: the slot names F7 read
    std::array<std::string, frame::files::kSlots> A1NAME_A8NAME;  // A1NAME .. A8NAME: the slot names F6 read
    std::string CDNAME;   // the F8 name field
    std::string KANNWEG;  // the F6 number field
};

}  // namespace archive
