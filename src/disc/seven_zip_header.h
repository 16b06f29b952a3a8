#pragma once
// The size of a 7z archive's header, the directory of all its members, once unpacked: a
// reader of 7z files holds it whole, with a record for every member, so its size tells the
// memory that reading the archive takes. Read from the signature header at the start and,
// where the header is packed, from the short description of how it is packed; nothing of
// the archive is unpacked to learn it.

#include <cstdint>
#include <optional>

#include "disc/byte_stream.h"

namespace disc {

// Nothing when the stream is no 7z archive. A 7z archive whose header cannot be measured
// (damaged, or described in a way not foreseen) gives the largest size there is. A failing
// read of the stream throws through.
std::optional<std::uint64_t> sevenZipHeaderSize(ByteStream& archive);

}  // namespace disc
