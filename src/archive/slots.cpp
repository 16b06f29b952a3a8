#include "archive/slots.h"

#include <algorithm>
#include <array>

#include "dos/cp437.h"
#include "dos/find.h"
#include "dos/text_file.h"
#include "frame/program_files.h"
#include "frame/program_state.h"

using frame::Programm;

namespace archive {

namespace {

// Upper-cased names of the files the program keeps for itself.
constexpr std::array<std::string_view, 7> kOwnFiles = {
    "CDROM.CFG", "ZIEL.CFG", "ARCHIV.NR", "AKTUELL.CFG", "LAUFWERKE.CFG", "CDARCHIV", "RT.PTH",
};

// Base names a CD may not take: those of the program's own files and of the files it
// makes for a while (the search results finde.dat and finde.ein, the search text such.$$$,
// the catalogue build's filli.N, which are removed by pattern).
constexpr std::array<std::string_view, 10> kReservedBaseNames = {
    "CDROM", "ZIEL", "ARCHIV", "AKTUELL", "LAUFWERKE", "CDARCHIV", "RT", "FINDE", "SUCH", "FILLI",
};

std::string baseName(std::string_view fileName) { return std::string(fileName.substr(0, fileName.find('.'))); }

bool isNameFileName(std::string_view upperName) {
    return upperName.size() == 2 && upperName[0] == '!' && upperName[1] >= '1' && upperName[1] <= '0' + kSlots;
}

// Every entry (files and directories) whose base name is the CD name, literally.
std::vector<std::string> entriesWithBaseName(const Programm& p, std::string_view cdName) {
    const std::string wanted = dos::upcase(dos::trimRight(cdName));
    std::vector<std::string> found;
    if (wanted.empty()) return found;
    for (const std::string& name : dos::findInDirectory(p.dir, "*.*"))
        if (dos::upcase(baseName(name)) == wanted) found.push_back(name);
    return found;
}

}  // namespace

bool slotOccupied(const Programm& p, int slot) { return dos::existsInDirectory(p.dir, frame::files::nameFile(slot) + ".*"); }

bool nameFileExists(const Programm& p, int slot) { return frame::files::nameFileExists(p.dir, slot); }

bool anyArchive(const Programm& p) { return frame::files::anyNameFile(p.dir); }

std::string readSlotName(const Programm& p, int slot) { return frame::files::readSlotName(p.dir, slot); }

void writeSlotName(const Programm& p, int slot, std::string_view name) { frame::files::writeSlotName(p.dir, slot, name); }

std::filesystem::path listingFile(const Programm& p, std::string_view cdName) { return frame::files::listingPath(p.dir, cdName); }

std::vector<std::string> filesOfName(const Programm& p, std::string_view cdName) {
    std::vector<std::string> found = entriesWithBaseName(p, cdName);
    std::erase_if(found, [](const std::string& name) { return isOwnFile(name); });
    return found;
}

bool isOwnFile(std::string_view fileName) {
    const std::string upper = dos::upcase(fileName);
    return isNameFileName(upper) || std::find(kOwnFiles.begin(), kOwnFiles.end(), upper) != kOwnFiles.end();
}

bool nameInUse(const Programm& p, std::string_view cdName) {
    const std::string upper = dos::upcase(dos::trimRight(cdName));
    const bool reserved = isNameFileName(upper) ||
                          std::find(kReservedBaseNames.begin(), kReservedBaseNames.end(), upper) != kReservedBaseNames.end();
    return reserved || !entriesWithBaseName(p, cdName).empty();
}

}  // namespace archive
