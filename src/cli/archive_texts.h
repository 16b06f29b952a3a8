#pragma once
// The text files of the archives a command-line search reads, box by box and in slot
// order: the catalogues exactly as F5 picks them, or the path listings. A search takes the
// list as it is: one (box, archive, file) after another.

#include <filesystem>
#include <string>
#include <vector>

#include "cli/shelf.h"
#include "pc/code_page.h"

namespace cli {

struct ArchiveText {
    Box box;
    std::string archiveName;     // the CD name without its trailing blanks (code page 437)
    std::filesystem::path file;  // the catalogue or listing, its host path
    std::string fileName;        // its name in the program directory (code page 437)
    // The character set of its lines: a catalogue's is that of its disc; a listing, which
    // the program writes itself, is code page 437.
    pc::CodePage codePage = pc::CodePage::Cp437;
};

// Both read the name files "!1" to "!8" of each box; slots whose name file or text file is
// missing are left out, and boxes not made yet; nothing is created. Throw dos::Error, also
// for a box that cannot be read.
std::vector<ArchiveText> catalogues(const std::vector<Box>& boxes);
std::vector<ArchiveText> listings(const std::vector<Box>& boxes);

}  // namespace cli
