#include "frame/config_files.h"

#include "dos/cp437.h"
#include "frame/program_files.h"
#include "frame/program_state.h"

namespace frame::config {

void filterLookup(Programm& p) {
    const std::string file = files::filterFile(p.AKTUELL);
    p.DATEIFORMAT = files::exists(p.dir, file) ? files::itemRead(p.dir, file) : std::string(kDefaultFilter);
}

void readMenuConfiguration(Programm& p) {
    p.CDROM = files::itemRead(p.dir, files::kCdromCfg);
    p.ZIEL = files::itemRead(p.dir, files::kZielCfg);
    p.NAMEDERCD = files::itemRead(p.dir, files::kAktuellCfg);
    p.CDROMLAUFWERK = p.CDROM;
    p.ZIELVERZEICHNIS = p.ZIEL;
    p.AKTUELL = dos::removeBlanks(p.NAMEDERCD);
}

}  // namespace frame::config
