#include "disc/old_archives.h"

#include "disc/arj_archive.h"

namespace disc {

std::optional<ArchiveDescription> readOldArchiveDescription(ByteStream& archive) {
    if (isArj(archive)) return readArjDescription(archive);
    return std::nullopt;
}

}  // namespace disc
