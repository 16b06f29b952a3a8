// Whether the loaded archive can have a catalogue, and the offer to build it.
#include <string>

#include "dos/cp437.h"
#include "dos/text_file.h"
#include "frame/config_files.h"
#include "frame/menu_buttons.h"
#include "frame/message_area.h"
#include "frame/program_files.h"
#include "frame/program_state.h"
#include "search/catalogue_check.h"
#include "search/catalogue_sources.h"

using frame::Programm;

namespace search {

namespace {

// The menu buttons F7 and F4 are blanked behind the notice; the key loop draws them again.
void TEXTNICHTSCHREIBEN(Programm& p) {
    eraseLoadedArchiveButtons(p);
    notice(p, dos::cp437("CD enthält keine Dateien mit Namen FILES.BBS"), dos::cp437("Katalog-Erstellung nicht möglich!"));
}

void offer(Programm& p) {
    toolkit::Window window = dialogueWindow(p);
    TOENE(p);
    notice(p, dos::cp437("WICHTIGER HINWEIS"), dos::cp437("FILES.BBS-Dateien auf einer CD beinhalten Hinweis-Texte zu allen"),
           dos::cp437("Dateien auf der CD. Einmalig müssen diese eingelesen werden."));
    notice(p, dos::cp437("SUCHE NACH FILES.BBS-DATEIEN"), dos::cp437("Überprüfe nun, ob eine Katalogisierung möglich ist..."),
           dos::cp437("[Taste]"));
    TOENE(p);
    notice(p, p.AKTUELL + "-CD", dos::cp437("Ja, solche Katalog-Dateien gibt es"), dos::cp437("tatsächlich!"));
    const int answer = p.tk.MSGCTRL(dos::cp437(" Katalog-Erstellung "), dos::cp437("Soll ich einen Katalog"),
                                    dos::cp437("für Sie erstellen?"));
    if (answer != 1) return;
    TOENE(p);
    notice(p, dos::cp437("Bitte legen Sie die ") + p.AKTUELL + "-CD  ", dos::cp437("in das Laufwerk..."));
    KATALOGERSTELLEN(p);
}

}  // namespace

void LIESNICHT(Programm& p) {
    if (frame::files::lineRead(p.dir, frame::files::kAktuellCfg) == frame::config::kLeer) {
        notice(p, dos::cp437("Sie müssen erst Archive erstellen!"), dos::cp437("Wählen Sie den Menüpunkt <F8>"));
        return;
    }
    if (frame::files::exists(p.dir, frame::files::catalogue(dos::trimRight(p.AKTUELL)))) return;
    p.AKTUELL = dos::removeBlanks(p.AKTUELL);
    if (search::listingNamesCatalogueSource(p.dir, p.AKTUELL))
        offer(p);
    else
        TEXTNICHTSCHREIBEN(p);
}

}  // namespace search
