// Placeholder definitions until the DOS layer is written; each goes when its real one comes.
#include "dos/dos.h"
#include "dos/drives.h"

namespace dos {
// The letter is the key as given, and mapping it again replaces its target.
void DriveTable::map(char letter, std::string target) { targets_[letter] = std::move(target); }
std::optional<std::string> DriveTable::target(char letter) const {
    auto it = targets_.find(letter);
    if (it == targets_.end()) return std::nullopt;
    return it->second;
}
// The table comes from `home` alone: with /home/x, C maps to /home/x and E to "auto". The table
// file's path is ignored, so nothing is read or created on disk.
DriveTable DriveTable::load(const std::filesystem::path&, const std::filesystem::path& home) {
    DriveTable table;
    table.map('C', home.string());
    table.map('E', "auto");
    return table;
}
Drives::Drives(DriveTable table, std::filesystem::path mountsFile) : table_(std::move(table)), mountsFile_(std::move(mountsFile)) {}
Dos::Dos(Drives drives) : drives_(std::move(drives)) {}
// Every pattern gives an empty list, whatever the drives hold.
std::vector<Entry> Dos::findFirst(std::string_view) const { return {}; }
bool Dos::driveReady(char) const { return false; }
std::uint64_t Dos::freeBytes(char) const { return 0; }
std::uint64_t Dos::totalBytes(char) const { return 0; }
void Dos::setCurrentDrive(char letter) { current_ = letter; }
}  // namespace dos
