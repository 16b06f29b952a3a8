#include "cli/known_discs.h"

#include <system_error>

#include "dos/cp437.h"
#include "dos/directory_names.h"
#include "frame/disc_identity.h"
#include "frame/program_files.h"

namespace fs = std::filesystem;

namespace cli {

std::vector<KnownDisc> knownDiscs(const Store& store) {
    std::vector<KnownDisc> known;
    for (const Box& box : store.boxes()) {
        std::error_code error;
        if (!fs::exists(box.dir, error)) continue;
        const dos::DirectoryNames names(box.dir);
        for (int slot = 1; slot <= frame::files::kSlots; ++slot) {
            const std::string name = dos::trimRight(frame::files::readSlotName(names, slot));
            if (name.empty()) continue;
            if (const auto path = frame::files::readRememberedDisc(box.dir, name))
                known.push_back({box, name, *path, frame::files::readRememberedIdentity(box.dir, name)});
        }
    }
    return known;
}

std::optional<KnownDisc> archiveOfDisc(const std::vector<KnownDisc>& known, const fs::path& path, const std::string& identity) {
    for (const KnownDisc& disc : known)
        if (disc.identity ? frame::sameDisc(*disc.identity, disc.path, identity, path) : disc.path == path) return disc;
    return std::nullopt;
}

}  // namespace cli
