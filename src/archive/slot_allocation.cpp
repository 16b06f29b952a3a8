// F8's first step: the lowest free slot, or the offer to delete an archive when all eight
// are taken.
#include <string>

#include "archive/archive.h"
#include "archive/slots.h"
#include "dos/cp437.h"
#include "dos/text_file.h"
#include "frame/message_area.h"
#include "frame/program_files.h"
#include "frame/program_state.h"

using frame::Programm;

namespace archive {

using dos::cp437;

void BALKEN(Programm& p) {
    if (const int slot = lowestFreeSlot(p.dir)) {
        p.ZAHL = std::to_string(slot - 1);
        frame::files::writeLine(p.dir, frame::files::kArchivNr, p.ZAHL);
        ARCHIVNEU(p);
        return;
    }

    BEEP(p);
    const int answer = p.tk.MSGCTRL(cp437(" Archiv-Erstellung "), cp437("Maximal sind 8 Archive möglich!"),
                                    cp437("Ein Archiv löschen?"));
    if (answer == 1) {
        chooseArchiveToDelete(p);
        return;
    }
    LOESCHEN(p);
    TOENE(p);
}

}  // namespace archive
