#pragma once
// Whether a terminal, as $TERM names it, can put the cursor anywhere on the screen, which
// the full-screen program needs for every cell it draws. A dumb terminal (an editor's shell
// window, a serial line set up as "dumb") would print the sequences as text.

#include <string_view>

namespace pc {

// False for the kinds known to have no cursor addressing; true for every other, and when
// no kind is named (unset $TERM).
bool addressesCursor(std::string_view term);

}  // namespace pc
