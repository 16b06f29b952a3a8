#pragma once
// The size of a 7z archive's header, the directory of all its members, once unpacked, and
// the memory its decoders take. A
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

// The most memory that the decoders of any one folder (a run of members packed together)
// take while its members are unpacked, from the coders and their properties the header
// names (see seven_zip_decoders.h), before anything of a member is unpacked. A packed header
// is unpacked to learn it, where it unpacks to no more than `maxHeaderSize`. Nothing when
// the stream is no 7z archive; the largest number there is when the memory cannot be told
// (a header damaged, larger than that, or packed in a way not unpacked here, or a coder not
// known). A failing read of the stream throws through.
std::optional<std::uint64_t> sevenZipDecoderMemory(ByteStream& archive, std::uint64_t maxHeaderSize);

}  // namespace disc
