#include "cli/archive_texts.h"

#include "dos/cp437.h"
#include "frame/program_files.h"
#include "search/searched_catalogues.h"

namespace cli {

std::vector<ArchiveText> catalogues(const std::filesystem::path& dir) {
    std::vector<ArchiveText> found;
    for (const search::SearchedCatalogue& catalogue : search::searchedCatalogues(dir))
        found.push_back({dos::trimRight(catalogue.slotName), catalogue.catalogueName});
    return found;
}

std::vector<ArchiveText> listings(const std::filesystem::path& dir) {
    std::vector<ArchiveText> found;
    for (int slot = 1; slot <= frame::files::kSlots; ++slot) {
        if (!frame::files::nameFileExists(dir, slot)) continue;
        // The listing is named after the CD without its trailing blanks (no extension).
        std::string name = dos::trimRight(frame::files::readSlotName(dir, slot));
        if (!name.empty() && frame::files::exists(dir, name)) found.push_back({name, name});
    }
    return found;
}

}  // namespace cli
