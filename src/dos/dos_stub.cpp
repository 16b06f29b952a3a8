// Placeholder definitions until the DOS layer is written; each goes when its real one comes.
#include "dos/cp437.h"
#include "dos/dos.h"
#include "dos/drives.h"
#include "dos/find.h"

namespace dos {
std::string utf8ToCp437(std::string_view utf8) { return std::string(utf8); }
std::string cp437ToUtf8(std::string_view cp437) { return std::string(cp437); }
char32_t glyph(unsigned char ch) { return ch; }
void DriveTable::map(char letter, std::string target) { targets_[letter] = std::move(target); }
std::optional<std::string> DriveTable::target(char letter) const {
    auto it = targets_.find(letter);
    if (it == targets_.end()) return std::nullopt;
    return it->second;
}
DriveTable DriveTable::load(const std::filesystem::path&, const std::filesystem::path& home) {
    DriveTable table;
    table.map('C', home.string());
    table.map('E', "auto");
    return table;
}
Drives::Drives(DriveTable table, std::filesystem::path mountsFile) : table_(std::move(table)), mountsFile_(std::move(mountsFile)) {}
Dos::Dos(Drives drives) : drives_(std::move(drives)) {}
std::filesystem::path entryPath(const std::filesystem::path& dir, std::string_view name) { return dir / std::string(name); }
}  // namespace dos
