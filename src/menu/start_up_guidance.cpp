// The start-up guidance: on a first start (no archive yet) three boxes lead the user to
// F10, F9 and F8, and three lines in the message area repeat the way.

#include "dos/cp437.h"
#include "frame/message_area.h"
#include "frame/program_state.h"
#include "menu/main_menu.h"

using frame::Programm;

namespace menu {

namespace {

void hinweis(Programm& p, const char* line1, const char* line2) {
    notice(p, dos::cp437("WICHTIGER HINWEIS"), dos::cp437(line1), dos::cp437(line2));
}

}  // namespace

void startupGuidance(Programm& p) {
    if (p.ANFANG != 0) return;
    pc::Pc& pc = p.tk.pc();
    pc.sleep(1.0);
    TOENE(p);
    hinweis(p, "Beim ersten Mal helfe ich Ihnen durch den Programm-Aufbau.", "Sie werden sehen, es ist nicht schwer...");
    pc.sleep(0.5);
    TOENE(p);
    hinweis(p, "Wählen Sie zunächst den Menüpunkt CD-ROM-Laufwerk <F10>", "falls Sie eine andere Laufwerks-Kennung haben");
    TOENE(p);
    pc.sleep(0.5);
    hinweis(p, "Richten Sie danach mit <F9> das Ziellaufwerk ein", "Ziellaufwerk = dorthin sollen die Dateien kopiert werden");
    p.tk.PRINTF(18, 8, dos::cp437("<F10> zum Einrichten des Laufwerks aufrufen"), 0x75);
    p.tk.PRINTF(19, 8, dos::cp437("<F9>  zum Einrichten des Kopierzieles aufrufen."), 0x75);
    p.tk.PRINTF(20, 8, dos::cp437("<F8>  zum Archivieren der ersten CD aufrufen."), 0x75);
    p.ANFANG = 1;
}

}  // namespace menu
