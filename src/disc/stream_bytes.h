#pragma once
// What the archive readers of this layer share: exact runs of bytes read from a stream, and
// the little-endian numbers in them.

#include <cstddef>
#include <cstdint>

#include "disc/byte_stream.h"

namespace disc {

// `n` bytes from byte `offset` into `buffer`; false when the stream cannot seek there or
// ends before.
bool readExactly(ByteStream& stream, std::uint64_t offset, char* buffer, std::size_t n);

// The number in the `count` bytes (at most 8) at `bytes`, lowest byte first.
std::uint64_t littleEndian(const char* bytes, int count);

}  // namespace disc
