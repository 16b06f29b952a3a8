#pragma once
// The disc in an optical drive of this computer, read without mounting it. The back end is
// the disc library (libcdio), loaded when a drive is first looked at; a build without it uses
// a stand-in that finds no drive, as does a system where it is not installed.

#include <filesystem>
#include <memory>
#include <optional>

#include "disc/data_blocks.h"

namespace disc {

// The data blocks of the disc in the drive `device`, which must hold a data track; null
// when there is no such disc.
std::unique_ptr<DataBlocks> openOpticalDisc(const std::filesystem::path& device);

// The device of the first optical drive of this computer, disc or no disc.
std::optional<std::filesystem::path> firstOpticalDrive();

}  // namespace disc
