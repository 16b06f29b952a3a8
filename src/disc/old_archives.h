#pragma once
// The archive kinds of old BBS discs that our own readers take whole, told by their first
// bytes: ARJ, ARC (and PAK).

#include <optional>

#include "disc/archive_description.h"
#include "disc/byte_stream.h"

namespace disc {

// The description of an archive of one of these kinds; nothing when the stream is of none
// of them. The stream must seek. A failing read of the stream throws through.
std::optional<ArchiveDescription> readOldArchiveDescription(ByteStream& archive);

}  // namespace disc
