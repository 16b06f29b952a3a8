#include "cli/archive_texts.h"

#include "dos/cp437.h"
#include "frame/program_files.h"
#include "search/searched_catalogues.h"

namespace cli {

namespace {

ArchiveText textOf(const Box& box, std::string archiveName, const std::string& fileName) {
    return {box, std::move(archiveName), frame::files::path(box.dir, fileName), fileName};
}

}  // namespace

std::vector<ArchiveText> catalogues(const std::vector<Box>& boxes) {
    std::vector<ArchiveText> found;
    for (const Box& box : boxes)
        for (const search::SearchedCatalogue& catalogue : search::searchedCatalogues(box.dir))
            found.push_back(textOf(box, dos::trimRight(catalogue.slotName), catalogue.catalogueName));
    return found;
}

std::vector<ArchiveText> listings(const std::vector<Box>& boxes) {
    std::vector<ArchiveText> found;
    for (const Box& box : boxes) {
        for (int slot = 1; slot <= frame::files::kSlots; ++slot) {
            if (!frame::files::nameFileExists(box.dir, slot)) continue;
            // The listing is named after the CD without its trailing blanks (no extension).
            std::string name = dos::trimRight(frame::files::readSlotName(box.dir, slot));
            if (!name.empty() && frame::files::exists(box.dir, name)) found.push_back(textOf(box, name, name));
        }
    }
    return found;
}

}  // namespace cli
