#pragma once
// The CRC-32 that ZIP and ARJ store for each member's unpacked bytes.

#include <cstdint>
#include <string_view>

namespace disc {

std::uint32_t crc32(std::string_view bytes);

}  // namespace disc
