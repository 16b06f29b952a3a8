// Start-up and modes of the toolkit.
#include "toolkit/toolkit.h"

namespace toolkit {

Toolkit::Toolkit(pc::Pc& pc, std::filesystem::path programDir) : pc_(pc), programDir_(std::move(programDir)) {}

void Toolkit::INITHARDWARE() {
    screen().setBlink(false);
    screen().showCursor(false);
    input_.insertMode = true;
    // Input read ahead and a half-finished click must not carry over.
    input_.pending.reset();
    areas_.forgetPress();
    input_.mousePressed = input_.mouseSelect = false;
}

void Toolkit::INITWINDOWS() {
    // Nothing covered is restored here, unlike in CLOSEWINDOW. Areas and handlers go too, since
    // they belong to window levels.
    windows_.clear();
    areas_.clear();
    handlers_.clear();
    noteHighWindow();
}

void Toolkit::SETBLINK(int flag) { screen().setBlink(flag != 0); }

}  // namespace toolkit
