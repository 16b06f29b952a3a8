// F6, and F8 with every slot taken: deletes one archive with all its files.
#include <string>

#include "archive/archive.h"
#include "archive/archive_state.h"
#include "archive/slots.h"
#include "dos/cp437.h"
#include "dos/find.h"
#include "frame/message_area.h"
#include "frame/program_files.h"
#include "frame/program_state.h"

using frame::Programm;

namespace archive {

using dos::cp437;

namespace {

// Every slot's name (empty without name file), numbered in two columns of four.
void printList(Programm& p) {
    for (int slot = 1; slot <= frame::files::kSlots; ++slot) {
        std::string& name = p.state<ArchiveState>().A1NAME_A8NAME[slot - 1];
        name = frame::files::readSlotName(p.dir, slot);
        const int row = 18 + (slot - 1) % 4;
        const int col = slot <= 4 ? 4 : 22;
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a chain of + here.
        std::string entry = "<";
        entry += std::to_string(slot);
        entry += "> ";
        entry += name;
        p.tk.PRINTF(row, col, entry, 0x74);
    }
    p.tk.PRINTF(18, 40, cp437("Bitte geben Sie die Nummer"), 0x74);
    p.tk.PRINTF(19, 40, cp437("des Archives ein, welches"), 0x74);
    p.tk.PRINTF(20, 40, cp437("gelöscht werden soll!"), 0x74);
    p.tk.PRINTF(21, 40, cp437("> <"), 0x74);
}

// The slot's name file (and anything else matching "!n.*"), then every file whose base
// name is its CD name (the listing, the filter file, the catalogue, the disc record),
// except the program's own files. Those names are taken literally: a
// CD name holding '*' or '?' is no pattern.
void deleteSlot(Programm& p, int slot) {
    dos::removeMatching(p.dir, frame::files::nameFile(slot) + ".*");
    for (const std::string& file : filesOfName(p.dir, p.state<ArchiveState>().A1NAME_A8NAME[slot - 1])) frame::files::remove(p.dir, file);
}

void finish(Programm& p) {
    LOESCHEN(p);
    TOENE(p);
}

}  // namespace

void chooseArchiveToDelete(Programm& p) {
    LOESCHEN(p);
    const frame::MessageAreaClearedOnFailure clearedOnFailure(p);
    printList(p);
    std::string& KANNWEG = p.state<ArchiveState>().KANNWEG;
    p.tk.DBINP(21, 41, KANNWEG, 1);
    KANNWEG = dos::removeBlanks(KANNWEG);
    if (!KANNWEG.empty()) {
        const char choice = KANNWEG[0];
        if (choice >= '1' && choice <= '0' + frame::files::kSlots) deleteSlot(p, choice - '0');
        LOESCHEN(p);
        BEEP(p);
        notice(p, cp437("LÖSCHEN"), cp437("Archiv Nr. ") + KANNWEG + cp437(" gelöscht!"), cp437("Wat wech is, is wech..."));
    }
    finish(p);
}

void ARCHIVLOESCHEN(Programm& p) {
    const int answer = p.tk.MSGCTRL(cp437(" Archiv löschen "), cp437("Solle eines der Archive"), cp437("gelöscht werden?"));
    if (answer == 1) {
        chooseArchiveToDelete(p);
        return;
    }
    finish(p);
}

}  // namespace archive
