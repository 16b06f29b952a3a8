#pragma once
// A ZIP member packed by one of PKZIP 1.x's methods (Shrink, Reduce, Implode), unpacked by
// our own decoders from its local header on.

#include <cstdint>

#include "disc/archive_description.h"
#include "disc/byte_stream.h"
#include "disc/zip_directory.h"

namespace disc {

// Methods 1 to 6.
bool isOldZipMethod(std::uint16_t method);

// The member the directory describes (its name is not used), checked against the CRC the
// directory holds. A failing read of the stream throws through.
ArchiveDescription readOldZipMember(ByteStream& zip, const ZipMember& member);

}  // namespace disc
