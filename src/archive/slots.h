#pragma once
// The archive store: eight slots in the program directory. Slot k is its name file "!k"
// (one line, the CD name blank-padded to 8 characters) and every file whose base name is
// that CD name: the listing (no extension), the filter file (.spe) and the catalogue (.DAT).
// Occupancy is decided afresh by file searches; nothing is held in memory.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "frame/program_files.h"

namespace frame {
struct Programm;
}  // namespace frame

namespace archive {

inline constexpr int kSlots = frame::files::kSlots;

// Slot k counts as taken when anything matches "!k.*" (the name file, or a stray "!k.TXT"):
// the rule of the slot allocation and the load dialogue.
bool slotOccupied(const frame::Programm& p, int slot);
// The name file "!k" itself exists: the rule of deletion and the search over all archives.
bool nameFileExists(const frame::Programm& p, int slot);
// Anything matches "!*.*".
bool anyArchive(const frame::Programm& p);

// Item read of the name file's first line (trailing blanks kept, so normally 8
// characters); empty when slot k has no name file or only an entry of that name that is no
// regular file.
std::string readSlotName(const frame::Programm& p, int slot);
// Creates or replaces the name file of slot k with that one line.
void writeSlotName(const frame::Programm& p, int slot, std::string_view name);

// The listing file of a CD: the program directory + the name without trailing blanks.
std::filesystem::path listingFile(const frame::Programm& p, std::string_view cdName);

// The entries of the program directory whose base name (up to the first dot) is the CD
// name without trailing blanks, compared case-blind and literally (no wildcards); never
// one of the program's own files. Empty for a blank name.
std::vector<std::string> filesOfName(const frame::Programm& p, std::string_view cdName);

// The program's own files (configuration, drive table, the program, its help, the slot
// name files "!1" to "!8"): deleting an archive never touches them.
bool isOwnFile(std::string_view fileName);
// A new CD may not take this name: an entry of the program directory already has it as
// its base name (another archive, a configuration file, the program), or the name is one
// the program uses for its own or temporary files or for a slot name file.
bool nameInUse(const frame::Programm& p, std::string_view cdName);

}  // namespace archive
