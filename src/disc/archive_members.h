#pragma once
// The description member inside an archive (ZIP, LZH, RAR, 7z, CAB, ARJ, ARC): the
// FILE_ID.DIZ, or failing that the DESC.SDI, that the archive's maker put at its top. Read
// through libarchive from any drive's reader, except for the old kinds our own decoders read
// (ARJ, ARC, and the ZIP members packed by PKZIP 1.x's methods). Where the reader can seek, a ZIP file's central directory is
// walked in pieces and libarchive is given only the one member, so neither memory nor time
// grows with the number of members. libarchive is loaded with the first archive; builds
// without it, and systems where it is not installed, read no archive.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "disc/archive_description.h"
#include "disc/byte_stream.h"

namespace disc {

// In the formats whose members share one compressed stream (7z, RAR5, CAB), reaching a
// member means decoding all before it, and the decoder's memory grows with what it decoded:
// a description behind more than this of other members is not looked for.
inline constexpr std::uint64_t kMaxDecodedBeforeDescription = 4 * 1024 * 1024;

// A 7z archive is read with its whole directory in memory, several times its size: one
// whose directory unpacks to more than this is not read.
inline constexpr std::uint64_t kMaxSevenZipHeader = 1024 * 1024;

// The decoders of a 7z archive take memory of a size the archive chooses (a PPMd model may
// ask for gigabytes): one whose decoders would take more than this is not read.
inline constexpr std::uint64_t kMaxDecoderMemory = 8 * 1024 * 1024;

// A cabinet is read with a record of every member in memory, its name included: one of more
// members than this is not read.
inline constexpr std::uint16_t kMaxCabinetMembers = 16384;

// No archive of a kind read here holds a description in fewer bytes: the shortest is an LZH
// file of one header naming DESC.SDI and one stored byte (33 bytes). A shorter file is
// passed over before any reading.
inline constexpr std::uint64_t kSmallestDescribedArchive = 32;

// Whether this build can read archives at all.
bool archivesReadable();

// The bytes of the archive's top-level FILE_ID.DIZ (else DESC.SDI), names compared
// case-blind, as stored; nothing when it has neither member. A gap, with its reason, when the
// archive is damaged, the member is packed by a method not read or encrypted, is longer than
// kMaxArchiveDescription or lies behind more than kMaxDecodedBeforeDescription, a 7z
// directory is larger than kMaxSevenZipHeader or its decoders would take more than
// kMaxDecoderMemory, a cabinet has more than kMaxCabinetMembers, or a RAR archive of the
// versions 1.5 to 4 holds its description packed or behind a large service block
// (disc/rar_headers tells why). 7z archives and these RAR archives are read only from a
// stream that seeks, where their headers are read beforehand; a file that is no archive of a
// kind read is damaged, one shorter than kSmallestDescribedArchive without a byte read. A
// failing read of the stream throws what the stream threw.
ArchiveDescription readArchiveDescription(ByteStream& archive);

}  // namespace disc
