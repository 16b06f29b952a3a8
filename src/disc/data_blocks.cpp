#include "disc/data_blocks.h"

#include <algorithm>
#include <cstring>

namespace disc {

// Whole blocks go straight into the buffer, a part of one through a block of our own.
bool DataBlocks::readBytes(std::uint64_t at, std::size_t n, char* buffer) const {
    constexpr std::uint32_t blocksPerCall = 1024;
    while (n > 0) {
        const std::uint64_t block = at / dataBlockSize, offset = at % dataBlockSize;
        if (block > UINT32_MAX) return false;
        if (offset == 0 && n >= dataBlockSize) {
            const auto count = std::uint32_t(std::min<std::uint64_t>(n / dataBlockSize, blocksPerCall));
            if (!read(std::uint32_t(block), count, buffer)) return false;
            const std::size_t done = std::size_t(count) * dataBlockSize;
            buffer += done, at += done, n -= done;
            continue;
        }
        char one[dataBlockSize];
        if (!read(std::uint32_t(block), 1, one)) return false;
        const std::size_t part = std::min<std::size_t>(n, dataBlockSize - offset);
        std::memcpy(buffer, one + offset, part);
        buffer += part, at += part, n -= part;
    }
    return true;
}

}  // namespace disc
