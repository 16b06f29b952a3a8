#pragma once
// A Nero image as data blocks: its footer names where the first track lies in the file.

#include <filesystem>
#include <memory>

#include "disc/data_blocks.h"

namespace dos {

// Null when the file is no Nero image whose first track can be read.
std::unique_ptr<disc::DataBlocks> openNeroImage(const std::filesystem::path& image);

}  // namespace dos
