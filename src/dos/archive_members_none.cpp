// Builds without libarchive: no archive is read, so none has a description.
#include "dos/archive_members.h"

namespace dos {

bool archivesReadable() { return false; }

std::optional<std::string> readArchiveDescription(Reader&) { return std::nullopt; }

}  // namespace dos
