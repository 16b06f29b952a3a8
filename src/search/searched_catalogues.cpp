/*
 * Walks the slots in ascending order and keeps those whose name file exists and whose CD name
 * leads to an existing catalogue. The path overload only builds a DirectoryNames and hands it on.
 */
#include "search/searched_catalogues.h"

#include "dos/cp437.h"
#include "frame/program_files.h"

namespace search {

std::vector<SearchedCatalogue> searchedCatalogues(const std::filesystem::path& dir) {
    return searchedCatalogues(dos::DirectoryNames(dir));
}

// The directory is read once for all eight slots.
std::vector<SearchedCatalogue> searchedCatalogues(const dos::DirectoryNames& dir) {
    std::vector<SearchedCatalogue> found;
    for (int slot = 1; slot <= frame::files::kSlots; ++slot) {
        if (!frame::files::nameFileExists(dir, slot)) continue;
        std::string slotName = frame::files::readSlotName(dir, slot);
        std::string catalogueName = frame::files::catalogue(dos::removeBlanks(slotName));
        // The test must come first, as the push moves catalogueName away.
        if (frame::files::exists(dir, catalogueName)) found.push_back({std::move(slotName), std::move(catalogueName)});
    }
    return found;
}

}  // namespace search
