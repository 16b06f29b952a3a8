#pragma once
// The packed data of one ARJ member unpacked: methods 1 to 3 (a sliding dictionary of 26 KiB
// coded with Huffman tables sent in blocks) and method 4 (the same dictionary with simple
// variable-length numbers). Every table and match is checked: the bytes can be anyone's.

#include <cstddef>
#include <optional>
#include <string>

#include "disc/member_bits.h"

namespace disc {

// `size` bytes unpacked by `method` (1 to 4); nothing when the data is damaged.
std::optional<std::string> unpackArj(MemberBytes& packed, int method, std::size_t size);

}  // namespace disc
