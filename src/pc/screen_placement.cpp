/*
 * Computes which screen rows a terminal shows and where they stand, and maps mouse positions back
 * through that result. Spare space is halved: 30 terminal rows leave 2 above the screen and 3
 * below.
 */
#include "pc/screen_placement.h"

#include <algorithm>

namespace pc {

namespace {

// The first row of a view of `rows` rows, fewer than the screen's.
int firstRowShown(int rows, std::optional<RowSpan> highWindow) {
    const int lowestView = kRows - rows + 1;
    if (!highWindow || highWindow->top >= lowestView) return lowestView;
    // The first row that still shows the window's bottom. With 23 rows and a window on rows 1 to
    // 24 this is 2, which beats the window's top, so rows 2 to 24 are shown.
    const int keepingItsBottom = highWindow->bottom - rows + 1;
    return std::clamp(std::max(highWindow->top, keepingItsBottom), 1, lowestView);
}

}  // namespace

std::optional<ScreenPlacement> placeScreen(int terminalColumns, int terminalRows, std::optional<RowSpan> highWindow) {
    if (terminalColumns < kColumns || terminalRows < kFewestRows) return std::nullopt;
    ScreenPlacement placement;
    placement.terminalColumns = terminalColumns;
    placement.terminalRows = terminalRows;
    placement.left = (terminalColumns - kColumns) / 2 + 1;
    if (terminalRows >= kRows) {
        placement.top = (terminalRows - kRows) / 2 + 1;
    } else {
        placement.rows = terminalRows;
        placement.firstRow = firstRowShown(terminalRows, highWindow);
    }
    return placement;
}

std::optional<MouseEvent> mouseOnScreen(const ScreenPlacement& placement, MouseEvent atTerminal) {
    const int lastCol = kColumns;
    MouseEvent event = atTerminal;
    event.row = atTerminal.row - placement.top + placement.firstRow;
    event.col = atTerminal.col - placement.left + 1;
    const bool inside = placement.shows(event.row) && event.col >= 1 && event.col <= lastCol;
    if (event.action == MouseAction::Press || event.action == MouseAction::WheelUp || event.action == MouseAction::WheelDown)
        return inside ? std::optional<MouseEvent>(event) : std::nullopt;
    // Only releases and drags get here; clamping instead of dropping them lets a drag that leaves
    // the screen still end.
    event.row = std::clamp(event.row, placement.firstRow, placement.lastRow());
    event.col = std::clamp(event.col, 1, lastCol);
    return event;
}

}  // namespace pc
