#pragma once
// The number of members a CAB file names in its header. A reader of cabinets holds a record
// of every member, with its name, before it reads the first: the count tells the memory
// that reading the cabinet takes.

#include <cstdint>
#include <optional>

#include "disc/byte_stream.h"

namespace disc {

// Nothing when the stream is no cabinet. A failing read of the stream throws through.
std::optional<std::uint16_t> cabinetMemberCount(ByteStream& cabinet);

}  // namespace disc
