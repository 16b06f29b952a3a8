#pragma once
// Which catalogues the search over all archives reads, and in which order: slot 1 to 8,
// each slot with its name file "!k" and a catalogue of its CD name (every blank removed)
// followed by ".DAT". Slots without either are left out.

#include <filesystem>
#include <string>
#include <vector>

#include "dos/directory_names.h"

namespace search {

struct SearchedCatalogue {
    std::string slotName;       // the item read of the name file, trailing blanks kept
    std::string catalogueName;  // a name of the program directory, found case-blind
};

// Reads the name files of `dir` (the program directory). Throws dos::Error.
std::vector<SearchedCatalogue> searchedCatalogues(const std::filesystem::path& dir);
std::vector<SearchedCatalogue> searchedCatalogues(const dos::DirectoryNames& dir);

}  // namespace search
