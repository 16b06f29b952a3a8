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

std::string unreadableFilesBbs(const JoinedCatalogue& joined) {
    return std::to_string(joined.unreadableFilesBbs) + dos::cp437(" von ") + std::to_string(joined.filesBbs) +
           dos::cp437(" FILES.BBS-Dateien");
}

// What of a build that made a catalogue could not be read.
std::string whatWasUnreadable(const JoinedCatalogue& joined) {
    const std::string archives = std::to_string(joined.archiveGaps) + dos::cp437(" Archive");
    if (joined.archiveGaps == 0) return unreadableFilesBbs(joined) + dos::cp437(" waren nicht lesbar!");
    if (joined.unreadableFilesBbs == 0)
        return std::to_string(joined.taken) + dos::cp437(" Dateien zusammengefügt, davon ") + archives + dos::cp437(" nicht lesbar!");
    return unreadableFilesBbs(joined) + dos::cp437(" und ") + archives + dos::cp437(" waren nicht lesbar!");
}

void reportSuccess(Programm& p, const JoinedCatalogue& joined) {
    if (joined.unreadableFilesBbs == 0 && joined.archiveGaps == 0)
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
    if (joined.sources == 0 && joined.unreadable > 0) {
        titledNotice(p, dos::cp437("KEIN KATALOG"), dos::cp437("Keine FILES.BBS-Datei der ") + p.AKTUELL + dos::cp437("-CD war lesbar."),
                     dos::cp437("Kein Katalog erstellt. Liegt die richtige CD im Laufwerk?"));
        return;
    }
    if (joined.sources == 0 && joined.archiveGaps > 0) {
        titledNotice(p, dos::cp437("KEIN KATALOG"),
                     dos::cp437("Keine Beschreibung der ") + p.AKTUELL + dos::cp437("-CD war lesbar: ") +
                         std::to_string(joined.archiveGaps) + dos::cp437(" Archive nicht lesbar."),
                     dos::cp437("Kein Katalog erstellt."));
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
