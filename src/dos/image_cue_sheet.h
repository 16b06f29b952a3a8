#pragma once
// A BIN/CUE dump as data blocks: the sheet is read (bounded) and parsed, and the file its
// first track stands in is found beside the sheet and opened by the drive rules.

#include <filesystem>
#include <memory>

#include "disc/data_blocks.h"

namespace dos {

// Null when the sheet or the file it names cannot be read as a disc.
std::unique_ptr<disc::DataBlocks> openCueSheet(const std::filesystem::path& sheet);

}  // namespace dos
