// Builds without libarchive: no archive is read, so none has a description.
#include "disc/archive_members.h"

namespace disc {

bool archivesReadable() { return false; }

std::optional<std::string> readArchiveDescription(ByteStream&) { return std::nullopt; }

}  // namespace disc
