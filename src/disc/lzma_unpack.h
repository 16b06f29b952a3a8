#pragma once
// Unpacking a raw LZMA or LZMA2 stream, as 7z archives pack their directories, through the
// system's liblzma, loaded the first time it is needed. Builds without liblzma, and systems
// where it is not installed, unpack nothing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "disc/byte_stream.h"

namespace disc {

enum class LzmaKind { Lzma, Lzma2 };

// The first `unpackedSize` bytes that the `packedSize` bytes of `stream` from byte `offset`
// unpack to, given the coder's properties as a 7z archive stores them (LZMA: 5 bytes, LZMA2:
// 1 byte). Nothing when they are damaged, end before, or cannot be unpacked here. A failing
// read of the stream throws through.
std::optional<std::string> unpackLzma(ByteStream& stream, std::uint64_t offset, std::uint64_t packedSize, LzmaKind kind,
                                      std::string_view properties, std::size_t unpackedSize);

}  // namespace disc
