#pragma once
// ARC archives (.ARC, and .PAK, which writes the same entries): a chain of entries, each a
// marker, its method and a header, the description member unpacked when it is stored,
// packed (runs), squeezed (Huffman and runs), crunched (LZW of 9 to 12 bits and runs) or
// squashed (LZW of 9 to 13 bits). PAK's own methods (crushed, distilled) and ARC's early
// crunching of fixed 12-bit codes are not read: a description packed so is a gap.

#include "disc/archive_description.h"
#include "disc/byte_stream.h"

namespace disc {

// Whether the stream starts with an ARC entry of a known method. A failing read throws through.
bool isArc(ByteStream& stream);

// The description of an ARC archive. A failing read of the stream throws through.
ArchiveDescription readArcDescription(ByteStream& arc);

}  // namespace disc
