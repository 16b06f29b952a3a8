// The catalogue build: every description the listing names (FILES.BBS, DESCRIPT.ION, the
// FILE_ID.DIZ of archives), read from the drive and joined into AKTUELL + ".DAT". The
// catalogue appears only when the build is complete, so an interrupted build never leaves a
// part of one that the searches would take as whole.
#include <string>

#include "dos/cp437.h"
#include "dos/find.h"
#include "frame/message_area.h"
#include "frame/program_files.h"
#include "frame/program_state.h"
#include "frame/remembered_disc.h"
#include "search/catalogue_check.h"
#include "search/catalogue_join.h"

using frame::Programm;

namespace search {

namespace {

constexpr std::uint8_t kProgressAttr = 0x5E;  // yellow on magenta

// Joins the catalogue, showing how many sources it has taken up (DATEIZAHL) as it goes.
JoinedCatalogue joinDescriptions(Programm& p) {
    return joinCatalogue(p.dir, p.dos, p.AKTUELL, [&p](std::uint64_t DATEIZAHL) {
        p.tk.PRINTF(22, 6, dos::cp437("Füge [") + std::to_string(DATEIZAHL) + dos::cp437("] Dateien zusammen"), kProgressAttr);
        p.tk.pc().presentIfDue();
    });
}

// What could not be read, counted: "1 von 3 FILES.BBS-Dateien und 2 Archive".
std::string notRead(const JoinedCatalogue& joined) {
    const std::string files = joined.unreadableDescriptionFiles();
    const std::string archives = joined.archivesNotRead() > 0 ? std::to_string(joined.archivesNotRead()) + " Archive" : "";
    return files.empty() || archives.empty() ? files + archives : files + " und " + archives;
}

// What of a build that made a catalogue could not be read.
std::string whatWasUnreadable(const JoinedCatalogue& joined) {
    if (joined.unreadableDescriptionFiles().empty())
        return std::to_string(joined.taken) + dos::cp437(" Dateien zusammengefügt, davon ") + notRead(joined) + " nicht lesbar!";
    return notRead(joined) + " waren nicht lesbar!";
}

// "Keine FILES.BBS-Datei", ... as the sources taken were.
std::string noSourceOf(const JoinedCatalogue& joined) {
    if (joined.filesBbs.taken == joined.taken) return "Keine FILES.BBS-Datei";
    if (joined.descriptIon.taken == joined.taken) return "Keine DESCRIPT.ION-Datei";
    if (joined.archives.taken == joined.taken) return "Kein Archiv";
    return "Keine Beschreibungsdatei";
}

// A build that joined nothing, where some sources were read and described nothing and others
// could not be read.
void noneReadable(Programm& p, const JoinedCatalogue& joined) {
    const std::string nothing = dos::cp437("Keine Beschreibung der ") + p.AKTUELL + dos::cp437("-CD war lesbar");
    const std::string noCatalogue = joined.unreadable > 0 ? dos::cp437("Kein Katalog erstellt. Liegt die richtige CD im Laufwerk?")
                                                          : dos::cp437("Kein Katalog erstellt.");
    if (joined.unreadableDescriptionFiles().empty())
        titledNotice(p, dos::cp437("KEIN KATALOG"), nothing + ": " + notRead(joined) + " nicht lesbar.", noCatalogue);
    else
        titledNotice(p, dos::cp437("KEIN KATALOG"), nothing + ".", notRead(joined) + " nicht lesbar.");
}

void reportSuccess(Programm& p, const JoinedCatalogue& joined) {
    if (!joined.anyNotRead())
        notice(p, dos::cp437("ERFOLGREICH"), p.AKTUELL + dos::cp437("-Katalog-Archiv"), dos::cp437("komplett!"));
    else
        notice(p, dos::cp437("UNVOLLSTÄNDIG"), p.AKTUELL + dos::cp437("-Katalog-Archiv erstellt, aber"), whatWasUnreadable(joined));
    notice(p, dos::cp437("WICHTIGER HINWEIS"), dos::cp437("Beim nächsten Aufruf mit <F4> geben Sie nur einen Suchbegriff ein."),
           dos::cp437("Das Katalog-Archiv wird dann durchsucht..."));
}

}  // namespace

void KATALOGERSTELLEN(Programm& p) {
    const frame::RememberedDiscInDrive rememberedDisc(p, dos::removeBlanks(p.AKTUELL));
    if (!p.dos.exists(p.CDROMLAUFWERK + "\\*.*")) {
        BEEP(p);
        BEEP(p);
        notice(p, dos::cp437("Laufwerk ") + p.CDROMLAUFWERK, dos::cp437("ist nicht bereit!!!"));
        return;
    }
    TOENE(p);
    p.tk.PRINTF(23, 6, dos::cp437("Erstelle ") + p.AKTUELL + dos::cp437("-Katalog. Bitte warten...          "), kProgressAttr);
    p.AKTUELL = dos::removeBlanks(p.AKTUELL);
    const JoinedCatalogue joined = joinDescriptions(p);
    // Builds that copied each FILES.BBS into the program directory first may have left
    // such copies behind.
    frame::files::removeMatching(p.dir, frame::files::kCatalogueBuildCopies);
    TOENE(p);
    if (joined.sources == 0 && joined.unreadable > 0 && joined.noneRead()) {
        titledNotice(p, dos::cp437("KEIN KATALOG"), noSourceOf(joined) + " der " + p.AKTUELL + "-CD war lesbar.",
                     dos::cp437("Kein Katalog erstellt. Liegt die richtige CD im Laufwerk?"));
        return;
    }
    if (joined.sources == 0 && joined.anyNotRead()) {
        noneReadable(p, joined);
        return;
    }
    if (joined.sources == 0) {  // everything was read, and nothing describes a file
        titledNotice(p, dos::cp437("KEIN KATALOG"), dos::cp437("Die ") + p.AKTUELL + dos::cp437("-CD enthält keine Datei-Beschreibungen."),
                     dos::cp437("Kein Katalog erstellt."));
        return;
    }
    reportSuccess(p, joined);
}

}  // namespace search
