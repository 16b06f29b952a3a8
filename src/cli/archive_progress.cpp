#include "cli/archive_progress.h"

namespace cli {

void ArchiveProgress::show(const std::string& utf8) {
    if (!shown_) return;
    const std::uint64_t now = clock_.nowMicros();
    // Taking the line away between discs does not start the count again.
    if (drawnAt_ && now - *drawnAt_ < kRedrawMicros) return;
    write_("\r\x1b[K" + prefix_ + utf8);
    written_ = true;
    drawnAt_ = now;
}

void ArchiveProgress::clear() {
    if (written_) write_("\r\x1b[K");
    written_ = false;
}

}  // namespace cli
