// Builds without libarchive: no archive is read, so none has a description.
#include "disc/archive_members.h"

namespace disc {

bool archivesReadable() { return false; }

ArchiveDescription readArchiveDescription(ByteStream&) { return ArchiveDescription::none(); }

}  // namespace disc
