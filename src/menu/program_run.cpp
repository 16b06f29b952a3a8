// The whole run from start-up to program end.

#include <string>

#include "frame/program_state.h"
#include "menu/main_menu.h"

using frame::Programm;

namespace menu {

void ENDEDATEI(Programm& p) {
    const std::string blanks(80, ' ');
    for (int row = 1; row <= 25; ++row) p.tk.PRINTF(row, 1, blanks, 0x07);
    p.tk.screen().setCursor(1, 1);
}

std::optional<std::filesystem::path> runProgram(Programm& p, MenuRest* rest) {
    startSequence(p);
    prepareMenu(p);
    startupGuidance(p);
    const std::optional<std::filesystem::path> nextBox = ABFRAGE(p, rest);
    if (!nextBox) ENDEDATEI(p);
    return nextBox;
}

}  // namespace menu
