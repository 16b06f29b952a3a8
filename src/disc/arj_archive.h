#pragma once
// ARJ archives: the chain of member headers from the archive's main header on, each header
// checked by its CRC, and the description member unpacked by methods 0 to 4.

#include "disc/archive_description.h"
#include "disc/byte_stream.h"

namespace disc {

// Whether the stream starts with an ARJ header whose CRC fits. A failing read throws through.
bool isArj(ByteStream& stream);

// The description of an ARJ archive. A failing read of the stream throws through.
ArchiveDescription readArjDescription(ByteStream& arj);

}  // namespace disc
