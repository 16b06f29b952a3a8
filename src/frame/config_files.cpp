#include "frame/config_files.h"

#include "dos/cp437.h"
#include "dos/find.h"
#include "dos/text_file.h"
#include "frame/programm.h"

namespace config {

bool hasFile(const Programm& p, std::string_view name) {
    // The name doubles as a find-first pattern; wildcards in it could only widen the match,
    // so each candidate is compared with the whole name.
    const std::string wanted = dos::upcase(name);
    for (const std::string& entry : dos::findInDirectory(p.dir, name))
        if (dos::upcase(entry) == wanted) return true;
    return false;
}

std::string itemRead(const Programm& p, std::string_view name) { return dos::readFirstItem(p.datei(name)); }

std::string lineRead(const Programm& p, std::string_view name) { return dos::readFirstLine(p.datei(name)); }

void writeLine(const Programm& p, std::string_view name, std::string_view value) {
    dos::writeTextFile(p.datei(name), {std::string(value)});
}

std::string filterFileName(const Programm& p) { return dos::trimRight(p.AKTUELL) + ".spe"; }

void filterLookup(Programm& p) {
    const std::string file = filterFileName(p);
    p.DATEIFORMAT = hasFile(p, file) ? itemRead(p, file) : std::string(kDefaultFilter);
}

void readMenuConfiguration(Programm& p) {
    p.CDROM = itemRead(p, kCdromCfg);
    p.ZIEL = itemRead(p, kZielCfg);
    p.NAMEDERCD = itemRead(p, kAktuellCfg);
    p.CDROMLAUFWERK = p.CDROM;
    p.ZIELVERZEICHNIS = p.ZIEL;
    p.AKTUELL = dos::removeBlanks(p.NAMEDERCD);
}

}  // namespace config
