// F7: every taken slot as an Alt+A to Alt+H button; the chosen one becomes the loaded archive.
#include <array>
#include <cstdint>
#include <string>

#include "archive/archive.h"
#include "archive/archive_state.h"
#include "archive/slots.h"
#include "dos/cp437.h"
#include "dos/text_file.h"
#include "frame/message_area.h"
#include "frame/program_files.h"
#include "frame/program_state.h"
#include "pc/input.h"

using frame::Programm;

namespace archive {

using dos::cp437;

namespace {

char slotLetter(int slot) { return static_cast<char>('A' + slot - 1); }

// Four buttons a row, 18 columns apart, on rows 17 and 20.
void drawSlotButton(Programm& p, int slot, const std::string& name) {
    const int row = slot <= 4 ? 17 : 20;
    const int col = 5 + 18 * ((slot - 1) % 4);
    const char letter = slotLetter(slot);
    p.tk.MBOX2(row, col, std::string("^A^l^t^+^") + letter + " " + name, pc::altKey(letter));
}

// The slot whose Alt key this is, 0 for any other key.
int slotOfKey(std::uint16_t key) {
    for (int slot = 1; slot <= frame::files::kSlots; ++slot)
        if (key == pc::altKey(slotLetter(slot))) return slot;
    return 0;
}

void noArchiveYet(Programm& p) {
    BEEP(p);
    notice(p, cp437("Noch keine Archive"), cp437("vorhanden..."));
    notice(p, cp437("WICHTIGER HINWEIS"), cp437("Rufen Sie <F8> auf, um erst einmal eine neue CD"), cp437("zu archivieren"));
}

}  // namespace

void ALLEARCHIVE(Programm& p) {
    if (!frame::files::anyNameFile(p.dir)) {
        noArchiveYet(p);
        return;
    }

    const frame::MessageAreaClearedOnFailure clearedOnFailure(p);
    auto& CDNAME1_8 = p.state<ArchiveState>().CDNAME1_8;
    std::array<bool, frame::files::kSlots + 1> listed{};
    for (int slot = 1; slot <= frame::files::kSlots; ++slot) {
        if (!frame::files::slotTaken(p.dir, slot)) continue;
        CDNAME1_8[slot - 1] = frame::files::readSlotName(p.dir, slot);
        drawSlotButton(p, slot, CDNAME1_8[slot - 1]);
        listed[slot] = true;
    }
    p.tk.MBOX(23, 36, "^A^l^t^+^X ABBRUCH", pc::altKey('X'));

    const std::uint16_t key = p.tk.MKINP();
    const int slot = slotOfKey(key);
    if (key == pc::altKey('X') || key == pc::key::Esc) {
        TOENE(p);
        LOESCHEN(p);
    } else if (slot != 0 && listed[slot]) {
        const std::string& name = CDNAME1_8[slot - 1];
        if (dos::trimRight(name).empty()) {
            // Only a stray file such as !5.TXT holds the slot: there is no archive to load.
            BEEP(p);
            LOESCHEN(p);
            return;
        }
        TOENE(p);
        frame::files::writeLine(p.dir, frame::files::kAktuellCfg, name);
        p.AKTUELL = name;
        LOESCHEN(p);
    }
    // Any other key leaves at once; the buttons stay until the message area is cleared.
}

}  // namespace archive
