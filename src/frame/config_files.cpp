#include "frame/config_files.h"

#include "dos/cp437.h"
#include "dos/name_chars.h"
#include "frame/program_files.h"
#include "frame/program_state.h"

namespace frame::config {

void filterLookup(Programm& p) {
    const std::string file = files::filterFile(p.AKTUELL);
    p.DATEIFORMAT = files::exists(p.dir, file) ? files::itemRead(p.dir, file) : std::string(kDefaultFilter);
}

namespace {

constexpr std::size_t kCdNameLength = 8;  // as F8's name field

// aktuell.cfg is a text anyone can edit. Of a name no archive can have, only what a CD name
// may hold is shown, at most 8 characters: it never names a path, never carries a
// button's markup and never runs over the F7 and F4 buttons.
std::string loadedArchiveName(std::string_view nameDerCd) {
    const std::string leer = dos::removeBlanks(kLeer);
    if (nameDerCd == kLeer) return leer;
    std::string name;
    for (char ch : nameDerCd)
        if (dos::isDosNameChar(static_cast<unsigned char>(ch)) && name.size() < kCdNameLength) name += ch;
    return name.empty() ? leer : name;
}

}  // namespace

void readMenuConfiguration(Programm& p) {
    p.CDROM = files::itemRead(p.dir, files::kCdromCfg);
    p.ZIEL = files::itemRead(p.dir, files::kZielCfg);
    p.NAMEDERCD = files::itemRead(p.dir, files::kAktuellCfg);
    p.CDROMLAUFWERK = p.CDROM;
    p.ZIELVERZEICHNIS = p.ZIEL;
    p.AKTUELL = loadedArchiveName(p.NAMEDERCD);
}

}  // namespace frame::config
