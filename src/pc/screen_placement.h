#pragma once
// Where the 80 x 25 text screen stands on a terminal of another size. A larger terminal
// shows it centred (an odd spare column or row goes to the right or the bottom) on black.
// A terminal of 80 x 24 or 80 x 23 shows that many rows of it: normally the lowest ones
// (rows 2 to 25 or 3 to 25), since the frame's top border in row 1 and the empty row 2 are
// what a user misses least. While a window reaches above them, the view moves up to show
// as much of that window as it can from its top; its keys and scales stand on its lowest
// rows, so a window taller than the view keeps its bottom row and loses its top. Mouse
// positions map back through the same placement.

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

inline constexpr int kFewestRows = kRows - 2;  // 80 x 23: a tmux pane under its status line

// Nothing when the terminal is too small for the screen (less than 80 x 23). `highWindow`:
// the screen's window reaching high (TextScreen::highWindow).
std::optional<ScreenPlacement> placeScreen(int terminalColumns, int terminalRows, std::optional<RowSpan> highWindow);

// A mouse report at terminal coordinates as an event on the screen: presses and wheel
// notches outside the shown rows and columns are dropped; drags and releases are held to
// the nearest shown cell, so a press inside always gets its release.
std::optional<MouseEvent> mouseOnScreen(const ScreenPlacement& placement, MouseEvent atTerminal);

}  // namespace pc
