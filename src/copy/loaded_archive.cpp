#include "copy/loaded_archive.h"

#include "dos/cp437.h"
#include "scan/line_scan.h"
#include "dos/text_file.h"
#include "dos/tree_listing.h"
#include "frame/message_area.h"
#include "frame/program_files.h"
#include "frame/program_state.h"

using frame::Programm;

namespace copy {

using dos::cp437;

namespace {
// aktuell.cfg's "* LEER *" once its blanks are gone: no archive loaded yet.
constexpr const char* kNoArchive = "*LEER*";
}  // namespace

std::string loadedArchiveFromFile(Programm& p) {
    return dos::removeBlanks(frame::files::lineRead(p.dir, frame::files::kAktuellCfg));
}

bool requireLoadedArchive(Programm& p, const std::string& name, bool needsListing) {
    const std::string hint = cp437("Erst mit <F8> archivieren oder mit <F7> laden!");
    if (name.empty() || name == kNoArchive) {
        titledNotice(p, cp437("KEIN ARCHIV GELADEN"), cp437("Es ist noch kein CD-Archiv geladen!"), hint);
        return false;
    }
    if (needsListing && !frame::files::exists(p.dir, frame::files::listing(name))) {
        titledNotice(p, cp437("ARCHIV FEHLT"), cp437("Die Archiv-Datei ") + name + cp437(" fehlt!"), hint);
        return false;
    }
    return true;
}

std::optional<std::string> firstListingLineHolding(Programm& p, const std::string& archive, std::string_view searchText) {
    std::optional<std::string> hit;
    const char drive = dos::listingDrive(p.datei(archive), archive);
    if (drive == 0) return hit;
    scan::scanLines(p.datei(archive), archive, searchText, [&](const scan::FoundLine& line) {
        if (dos::listingLineDrive(line.start) != drive) return true;
        hit.emplace(line.start);
        return false;
    });
    return hit;
}

}  // namespace copy
