// The stand-in for a build without the disc library: no optical drive is found or read.
#include "disc/optical_device.h"

namespace disc {

std::unique_ptr<DataBlocks> openOpticalDisc(const std::filesystem::path&) { return nullptr; }

std::optional<std::filesystem::path> firstOpticalDrive() { return std::nullopt; }

}  // namespace disc
