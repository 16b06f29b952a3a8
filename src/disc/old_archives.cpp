#include "disc/old_archives.h"

#include "disc/arc_archive.h"
#include "disc/arj_archive.h"

namespace disc {

std::optional<ArchiveDescription> readOldArchiveDescription(ByteStream& archive) {
    if (isArj(archive)) return readArjDescription(archive);
    if (isArc(archive)) return readArcDescription(archive);
    return std::nullopt;
}

}  // namespace disc
