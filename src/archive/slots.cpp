#include "archive/slots.h"

#include <algorithm>

#include "dos/cp437.h"
#include "dos/find.h"
#include "frame/program_files.h"

namespace fs = std::filesystem;

namespace archive {

namespace {

std::string baseName(std::string_view fileName) { return std::string(fileName.substr(0, fileName.find('.'))); }

// Every entry (files and directories) whose base name is the CD name, literally.
std::vector<std::string> entriesWithBaseName(const fs::path& dir, std::string_view cdName) {
    const std::string wanted = dos::upcase(dos::trimRight(cdName));
    std::vector<std::string> found;
    if (wanted.empty()) return found;
    for (const std::string& name : dos::findInDirectory(dir, "*.*"))
        if (dos::upcase(baseName(name)) == wanted) found.push_back(name);
    return found;
}

}  // namespace

int lowestFreeSlot(const fs::path& dir) {
    for (int slot = 1; slot <= frame::files::kSlots; ++slot)
        if (!frame::files::slotTaken(dir, slot)) return slot;
    return 0;
}

std::vector<std::string> filesOfName(const fs::path& dir, std::string_view cdName) {
    std::vector<std::string> found = entriesWithBaseName(dir, cdName);
    std::erase_if(found, [](const std::string& name) { return frame::files::isOwnFile(name); });
    return found;
}

bool nameInUse(const fs::path& dir, std::string_view cdName) {
    return frame::files::isReservedBaseName(dos::trimRight(cdName)) || !entriesWithBaseName(dir, cdName).empty();
}

}  // namespace archive
