#pragma once
// The bytes that bring a terminal from what it shows to a new text screen: only the
// changed cells, cursor moves, the fewest colour changes, UTF-8 glyphs. The 16 CGA colours
// become the 16 ANSI colours; attribute bit 7 is a bright background while blinking is
// off and real blink while it is on. The Linux console has 8 colours: there bright
// backgrounds go out as blink, which it shows as bright.

#include <cstdint>
#include <optional>
#include <string>

#include "pc/code_page.h"
#include "pc/screen_placement.h"
#include "pc/text_screen.h"

namespace pc {

struct TerminalCaps {
    bool eightColours = false;  // the Linux console
    // The character set the screen's bytes show in: code page 437 unless the user chose
    // another for the whole screen, as DOS's code page switch did.
    CodePage codePage = CodePage::Cp437;
};

// The colour state of the terminal as SGR parameters.
struct Sgr {
    int fg = 37;         // 30-37 or 90-97
    int bg = 40;         // 40-47 or 100-107
    bool blink = false;
    bool operator==(const Sgr&) const = default;
};

// What the terminal shows, as far as the writer knows.
struct TerminalView {
    bool valid = false;  // false: unknown (first frame, resize): everything is drawn anew
    TextScreen screen;
    ScreenPlacement placement;  // where the screen stands on the terminal
    int cursorRow = 0;   // where the terminal's cursor stands (terminal position); 0: unknown
    int cursorCol = 0;
    bool cursorShown = false;
    std::optional<Sgr> sgr;  // unknown until the first colour change
};

// The SGR state that shows an attribute byte.
Sgr sgrFor(std::uint8_t attr, bool blinkMode, const TerminalCaps& caps);

// The bytes from `view` to `next` shown at `placement`; `view` then describes the terminal
// after them. A new placement draws everything anew, the surround in black.
std::string renderScreen(TerminalView& view, const TextScreen& next, const TerminalCaps& caps,
                         const ScreenPlacement& placement = {});

// The whole terminal light grey on black, cursor shown at the top left: what the program
// leaves behind at its end, also where no alternate screen hides it.
std::string renderClearedTerminal(int columns, int rows);

// Shown instead of the screen while the terminal is smaller than 80 x 23.
std::string renderTooSmall(int columns, int rows);

}  // namespace pc
