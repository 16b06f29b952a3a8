#pragma once
// Where the 80 x 25 text screen stands on a terminal of another size. A larger terminal
// shows it centred (an odd spare column or row goes to the right or the bottom) on black.
// An 80 x 24 terminal shows 24 of its rows: rows 2 to 25, whose row 1 holds only the
// frame's top border, or rows 1 to 24 while the screen marks its top row as in use (a
// window whose top row is 1). Mouse positions map back through the same placement.

#include <optional>

#include "pc/input.h"
#include "pc/text_screen.h"

namespace pc {

struct ScreenPlacement {
    int terminalColumns = kColumns;
    int terminalRows = kRows;
    int firstRow = 1;   // the first screen row shown
    int rows = kRows;   // screen rows shown
    int top = 1;        // terminal row of firstRow
    int left = 1;       // terminal column of screen column 1
    bool operator==(const ScreenPlacement&) const = default;

    int lastRow() const { return firstRow + rows - 1; }
    bool shows(int row) const { return row >= firstRow && row <= lastRow(); }
    int terminalRow(int row) const { return top + row - firstRow; }
    int terminalColumn(int col) const { return left + col - 1; }
};

// Nothing when the terminal is too small for the screen (less than 80 x 24).
std::optional<ScreenPlacement> placeScreen(int terminalColumns, int terminalRows, bool topRowInUse);

// A mouse report at terminal coordinates as an event on the screen: presses and wheel
// notches outside the shown rows and columns are dropped; drags and releases are held to
// the nearest shown cell, so a press inside always gets its release.
std::optional<MouseEvent> mouseOnScreen(const ScreenPlacement& placement, MouseEvent atTerminal);

}  // namespace pc
