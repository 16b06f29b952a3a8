#pragma once
// The catalogue check's pass over a listing: whether any of its lines names a source of a
// catalogue, by the rule of sourceNamed, in one pass over large blocks rather than line by
// line. FILES.BBS is looked for in the whole block at once; an archive and a DESCRIPT.ION
// are told by the last bytes before each line end, found a vector at a time. The text ends
// at its first 0x1A; memory is one block whatever the length of the listing or a line.

#include <cstddef>

#include "dos/io.h"

namespace search {

// `archives`: whether archives count (the build can read their descriptions). Throws
// dos::Error when reading fails.
bool listingNamesSource(dos::Reader& listing, bool archives, std::size_t blockSize = 128 * 1024);

}  // namespace search
