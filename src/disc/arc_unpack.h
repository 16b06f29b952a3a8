#pragma once
// The packing methods of ARC entries: runs behind 0x90, a Huffman tree sent before its
// codes, and LZW with growing codes read in groups of one byte per code bit.

#include <cstddef>
#include <optional>
#include <string>

#include "disc/member_bits.h"

namespace disc {

// `size` bytes unpacked by ARC's `method` (2 stored, 3 packed, 4 squeezed, 8 crunched,
// 9 squashed); nothing when the data is damaged or the method is another.
std::optional<std::string> unpackArc(MemberBytes& packed, int method, std::size_t size);

}  // namespace disc
