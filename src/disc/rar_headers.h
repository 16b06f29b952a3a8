#pragma once
// The block headers of a RAR archive of the versions 1.5 to 4, read before libarchive is given
// the archive. libarchive unpacks every packed member of such an archive with one decoder,
// whatever version packed it, and that decoder switches at the start of any block of the
// packed data to a PPMd model of the size the data names there (up to 256 MiB), so the
// memory it takes cannot be told from the headers nor from the first block. A description
// member that is packed is therefore never handed to it; a stored one is read as stored.

#include <cstdint>

#include "disc/byte_stream.h"

namespace disc {

// libarchive holds a service block (an archive's comment, a recovery record) whole in memory
// when it passes it: a block of more data than this is not passed.
inline constexpr std::uint64_t kMaxHeldServiceData = 4 * 1024 * 1024;

enum class RarDescriptionPacking {
    NotRar,     // no RAR archive of these versions, or one without a description member
    Stored,     // every member that may be read as the description is stored
    Packed,     // some member that may be read as the description is packed
    HeldWhole,  // a description lies behind a service block of more than kMaxHeldServiceData
    Bare,       // no description, and such a block where libarchive would look for one
};

// Walks the headers as libarchive's reader does, from the archive's mark (at the start, or
// in the first 128 KiB of a self-extracting program) over every block, past a damaged one
// and an end-of-archive block too, so that no member libarchive could reach is missed, up to
// the stored FILE_ID.DIZ after which it reads no more.
// A member may be the description when its name is FILE_ID.DIZ or DESC.SDI at the archive's
// top, whatever its size: a later block of the same name may carry on its data. The stream
// must seek; a failing read of it throws through.
RarDescriptionPacking rarDescriptionPacking(ByteStream& archive);

}  // namespace disc
