#pragma once
// The description member inside an archive (ZIP, LZH, RAR, 7z, CAB): the FILE_ID.DIZ, or
// failing that the DESC.SDI, that the archive's maker put at its top. Read through libarchive
// from any drive's reader; where the reader can seek, only the archive's directory and that
// member are read, not the whole archive. Builds without libarchive read no archive.

#include <cstddef>
#include <optional>
#include <string>

#include "dos/io.h"

namespace dos {

// A description longer than this is no description: it is not kept.
inline constexpr std::size_t kMaxArchiveDescription = 64 * 1024;

// Whether this build can read archives at all.
bool archivesReadable();

// The bytes of the archive's top-level FILE_ID.DIZ (else DESC.SDI), names compared
// case-blind, as stored. Nothing when the archive is damaged or of a kind not read, has
// neither member, or the member is longer than kMaxArchiveDescription. Never throws for a
// damaged archive or a failing read: such an archive simply has no description.
std::optional<std::string> readArchiveDescription(Reader& archive);

}  // namespace dos
