// The main-menu entry: the configuration reads, the filter lookup, the buttons and the two
// separator lines. It runs once, after start-up.

#include <string>

#include "dos/cp437.h"
#include "dos/errors.h"
#include "frame/config_files.h"
#include "frame/program_state.h"
#include "menu/main_menu.h"
#include "menu/menu_keys.h"

using frame::Programm;

namespace menu {

namespace {

// Joins the frame's two sides: "├", 78 times "─", "┤".
void drawSeparator(Programm& p, int row) {
    std::string line = dos::cp437("├");
    for (int i = 0; i < 78; ++i) line += dos::cp437("─");
    line += dos::cp437("┤");
    p.tk.PRINTF(row, 1, line, 0x75);
}

}  // namespace

void prepareMenu(Programm& p) {
    frame::config::readMenuConfiguration(p);
    try {
        frame::config::filterLookup(p);
    } catch (const dos::Error&) {
        // The key loop repeats the lookup at once and tells the user what failed.
    }
    drawSeparator(p, 9);
    drawSeparator(p, 13);
    for (const MenuKey& entry : menuKeys())
        if (entry.drawnAtStart) entry.drawButton(p);
}

}  // namespace menu
