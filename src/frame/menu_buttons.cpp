/*
 * Paints the status line and the nine menu buttons at fixed screen positions. Changing texts are
 * read from Programm at the moment of drawing, so the screen follows a changed field only when its
 * button is drawn again. AKTUELL appears in both F7 and F4, so a change to it calls for both.
 */
#include "frame/menu_buttons.h"

#include <string>

#include "dos/cp437.h"
#include "frame/program_state.h"
#include "pc/input.h"

using dos::cp437;

namespace frame {

std::string statusZeile() {
    return cp437("   <F1> HILFE               <F6> ARCHIV LÖSCHEN                   <ESC> ENDE    ");
}

void drawStatusZeile(Programm& p) { p.tk.PRINTF(25, 1, statusZeile(), 0x5F); }

void drawButtonF10(Programm& p) { p.tk.MBOX2(3, 4, "^<^F^1^0^> CD-ROM-Laufwerk = " + p.CDROMLAUFWERK, pc::key::F10); }
void drawButtonF9(Programm& p) { p.tk.MBOX2(3, 34, "^<^F^9^> Zielverzeichnis = " + p.ZIELVERZEICHNIS, pc::key::F9); }
void drawButtonF8(Programm& p) { p.tk.MBOX2(6, 4, "^<^F^8^>  Archiviere neue CD  ", pc::key::F8); }
void drawButtonF7(Programm& p) {
    // With a name of 8 characters the visible text has 27 + 8 + 5 = 40 characters, as many as F4's
    // 9 + 8 + 23.
    p.tk.MBOX2(6, 34, "^<^F^7^> Geladenes CD-Archiv = " + p.AKTUELL + "     ", pc::key::F7);
}
void drawButtonF5(Programm& p) { p.tk.MBOX2(10, 4, "^<^F^5^>  SUCHE - Alle Archive", pc::key::F5); }
void drawButtonF4(Programm& p) {
    p.tk.MBOX2(10, 34, "^<^F^4^> Nur " + p.AKTUELL + "-Archiv durchsuchen    ", pc::key::F4);
}
void drawButtonEnde(Programm& p) { p.tk.MBOX2(14, 4, "^E^N^D^E", pc::key::Esc); }
void drawButtonF3(Programm& p) { p.tk.MBOX2(14, 12, "^<^F^3^> kopiere " + p.DATEIFORMAT, pc::key::F3); }
void drawButtonF2(Programm& p) {
    p.tk.MBOX2(14, 34, "^<^F^2^> KOPIEREN                           ", pc::key::F2);
}

void eraseLoadedArchiveButtons(Programm& p) {
    const std::string blanks(44, ' ');
    // Row 9 is left out because it lies between the two boxes.
    for (int row : {6, 7, 8, 10, 11, 12}) p.tk.PRINTF(row, 34, blanks, 0x77);
}

}  // namespace frame
