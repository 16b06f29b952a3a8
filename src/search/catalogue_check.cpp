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

// A build that read the whole disc and found nothing to describe a file was remembered.
void noDescriptions(Programm& p) {
    titledNotice(p, dos::cp437("KEIN KATALOG"), dos::cp437("Die ") + p.AKTUELL + dos::cp437("-CD enthält keine Datei-Beschreibungen."),
                 dos::cp437("Katalog-Erstellung nicht möglich!"));
}

// The offer's words (UTF-8) for the sources the listing names: what they are, where they
// are looked for, and what is known of them before the disc is read.
struct OfferTexts {
    const char* about1;
    const char* about2;
    const char* searchTitle;
    const char* found1;
    const char* found2;
};

OfferTexts offerTextsFor(const NamedSources& named) {
    if (named.filesBbs)
        return {"FILES.BBS-Dateien auf einer CD beinhalten Hinweis-Texte zu allen",
                "Dateien auf der CD. Einmalig müssen diese eingelesen werden.", "SUCHE NACH FILES.BBS-DATEIEN",
                "Ja, solche Katalog-Dateien gibt es", "tatsächlich!"};
    if (!named.archives)
        return {"DESCRIPT.ION-Dateien auf einer CD beinhalten Hinweis-Texte zu allen",
                "Dateien auf der CD. Einmalig müssen diese eingelesen werden.", "SUCHE NACH DATEI-BESCHREIBUNGEN",
                "Ja, solche Beschreibungs-Dateien gibt es", "tatsächlich!"};
    if (!named.descriptIon)
        return {"Archive auf einer CD beinhalten oft Hinweis-Texte (FILE_ID.DIZ) zu",
                "sich selbst. Einmalig müssen diese eingelesen werden.", "SUCHE NACH DATEI-BESCHREIBUNGEN",
                "Die CD enthält Archive, in denen", "Hinweis-Texte stehen können."};
    return {"DESCRIPT.ION-Dateien und Archive (FILE_ID.DIZ) auf einer CD beinhalten",
            "Hinweis-Texte zu den Dateien. Einmalig müssen diese eingelesen werden.", "SUCHE NACH DATEI-BESCHREIBUNGEN",
            "Ja, solche Beschreibungs-Dateien gibt es", "tatsächlich!"};
}

void offer(Programm& p, const NamedSources& named) {
    const OfferTexts texts = offerTextsFor(named);
    toolkit::Window window = dialogueWindow(p);
    TOENE(p);
    notice(p, dos::cp437("WICHTIGER HINWEIS"), dos::cp437(texts.about1), dos::cp437(texts.about2));
    notice(p, dos::cp437(texts.searchTitle), dos::cp437("Überprüfe nun, ob eine Katalogisierung möglich ist..."),
           dos::cp437("[Taste]"));
    TOENE(p);
    notice(p, p.AKTUELL + "-CD", dos::cp437(texts.found1), dos::cp437(texts.found2));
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
    if (frame::files::exists(p.dir, frame::files::noDescriptionsRecord(p.AKTUELL))) {
        noDescriptions(p);
        return;
    }
    const NamedSources named = catalogueSourcesNamed(p.dir, p.AKTUELL);
    if (named.any())
        offer(p, named);
    else
        TEXTNICHTSCHREIBEN(p);
}

}  // namespace search
