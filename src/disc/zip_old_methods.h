#pragma once
// The methods PKZIP 1.x packed with, before Deflate: Shrink (method 1, LZW with partial
// clearing), Reduce (methods 2 to 5, follower sets and runs) and Implode (method 6,
// Shannon-Fano trees over a 4 or 8 KiB dictionary). Each unpacks the whole member to the
// size the directory claims; nothing when the data is damaged.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "disc/member_bits.h"

namespace disc {

std::optional<std::string> unshrink(MemberBytes& packed, std::size_t size);

// `factor` 1 to 4: methods 2 to 5.
std::optional<std::string> unreduce(MemberBytes& packed, int factor, std::size_t size);

// `flags`: the member's general purpose flags, whose bits 1 and 2 choose the dictionary and
// whether a literal tree is sent.
std::optional<std::string> explode(MemberBytes& packed, std::uint16_t flags, std::size_t size);

}  // namespace disc
