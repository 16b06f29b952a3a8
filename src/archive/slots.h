#pragma once
// The archive store: eight slots in the program directory. Slot k is its name file "!k"
// (one line, the CD name blank-padded to 8 characters) and every file whose base name is
// that CD name: the listing (no extension), the filter file (.spe), the catalogue (.DAT)
// and the disc record (.cd). Occupancy is decided afresh by file searches (frame::files);
// nothing is held in memory.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace archive {

// The lowest slot that is not taken (frame::files::slotTaken); 0 when all eight are.
int lowestFreeSlot(const std::filesystem::path& dir);

// The entries of the program directory whose base name (up to the first dot) is the CD
// name without trailing blanks, compared case-blind and literally (no wildcards); never
// one of the program's own files. Empty for a blank name.
std::vector<std::string> filesOfName(const std::filesystem::path& dir, std::string_view cdName);

// A new CD may not take this name: an entry of the program directory already has it as
// its base name (another archive, a configuration file, the program), or the name is one
// the program uses for its own or temporary files or for a slot name file.
bool nameInUse(const std::filesystem::path& dir, std::string_view cdName);

}  // namespace archive
