#pragma once
// The name --archive gives a disc when none is given: its volume label (a directory's own
// name, a dump without a label its file name without suffix), made a name F8 would take.

#include <filesystem>
#include <optional>
#include <string>

#include "dos/drive.h"

namespace cli {

// The label as the disc has it (code page 437).
std::string discLabel(const dos::Drive& drive, const std::filesystem::path& disc);
// Upper-cased, every character F8 refuses turned into '_', at most 8 characters ("CD" for
// nothing left); when the program directory has that name already, its end gives way to
// the lowest number that makes it free (PEGASUS1, PEGASUS2, ... PEGASU10). Nothing when no
// number up to 999 does.
std::optional<std::string> freeCdName(const std::filesystem::path& dir, const std::string& label);

}  // namespace cli
