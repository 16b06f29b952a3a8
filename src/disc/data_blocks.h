#pragma once
// The 2048-byte data blocks of a disc's data track, block 0 its first, however the disc
// stores them: a file of plain or raw sectors, or the disc in an optical drive.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace disc {

inline constexpr std::uint32_t dataBlockSize = 2048;

// Bytes that lie as they are in a file of this computer: its descriptor, and where they start.
struct HostBytes {
    int fd = -1;
    std::uint64_t offset = 0;
};

class DataBlocks {
public:
    virtual ~DataBlocks() = default;
    // `count` blocks from `block` into `buffer`; false when any of them cannot be read,
    // never a block made up.
    virtual bool read(std::uint32_t block, std::uint32_t count, char* buffer) const = 0;
    // Any run of `n` data bytes from byte `at`; false when the data ends before.
    virtual bool readBytes(std::uint64_t at, std::size_t n, char* buffer) const;
    // Where the run of `n` data bytes from byte `at` lies in the file holding the blocks, when
    // it lies there byte for byte (plain sectors) and inside the data track; none otherwise.
    virtual std::optional<HostBytes> hostBytes(std::uint64_t at, std::uint64_t n) const {
        (void)at;
        (void)n;
        return std::nullopt;
    }
    // The disc has been changed or taken out since it was opened (an optical drive).
    virtual bool changed() const { return false; }
};

}  // namespace disc
