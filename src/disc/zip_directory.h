#pragma once
// The central directory of a ZIP file, walked in pieces of at most 64 KiB, so that an
// archive of a million members costs no more memory than one of ten. Every offset and size
// in it is checked against the file before it is used: a ZIP file can be made by anyone.

#include <cstdint>
#include <functional>
#include <string_view>

#include "disc/byte_stream.h"

namespace disc {

// Names longer than this are no names a reader looks for: such members are passed over.
inline constexpr std::size_t kMaxZipName = 1024;

struct ZipMember {
    std::string_view name;                 // as stored
    std::uint64_t localHeaderOffset = 0;   // where its local header starts in the file
    std::uint64_t compressedSize = 0;
    std::uint64_t uncompressedSize = 0;    // as the directory claims it
    std::uint16_t method = 0;              // how it is packed: 0 stored, 8 deflated, ...
    std::uint16_t flags = 0;               // the general purpose flags
    std::uint32_t crc = 0;                 // of the unpacked bytes
};

enum class ZipWalk {
    NotZip,    // no end-of-directory record that points at a central directory
    Damaged,   // a directory record that does not fit the file; the walk stopped there
    Stopped,   // the callback asked to stop
    Complete,  // every member was passed
};

// Passes each member named in the central directory to `onMember`, in directory order,
// until it returns false. Local header offsets are moved by the bytes a self-extractor or
// other prefix put before the archive. A failing read of the stream throws through.
ZipWalk walkZipDirectory(ByteStream& zip, const std::function<bool(const ZipMember&)>& onMember);

}  // namespace disc
