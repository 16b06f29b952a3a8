#pragma once
// The text files of the archives a command-line search reads, in slot order: the
// catalogues exactly as F5 picks them, or the path listings.

#include <filesystem>
#include <string>
#include <vector>

namespace cli {

struct ArchiveText {
    std::string archiveName;  // the CD name without its trailing blanks (code page 437)
    std::string fileName;     // the file of the program directory, found case-blind
};

// Both read the name files "!1" to "!8"; slots whose name file or text file is missing
// are left out. Throw dos::Error.
std::vector<ArchiveText> catalogues(const std::filesystem::path& dir);
std::vector<ArchiveText> listings(const std::filesystem::path& dir);

}  // namespace cli
