#include "pc/screen_placement.h"

#include <algorithm>

namespace pc {

std::optional<ScreenPlacement> placeScreen(int terminalColumns, int terminalRows, bool topRowInUse) {
    if (terminalColumns < kColumns || terminalRows < kRows - 1) return std::nullopt;
    ScreenPlacement placement;
    placement.terminalColumns = terminalColumns;
    placement.terminalRows = terminalRows;
    placement.left = (terminalColumns - kColumns) / 2 + 1;
    if (terminalRows >= kRows) {
        placement.top = (terminalRows - kRows) / 2 + 1;
    } else {
        placement.rows = kRows - 1;
        placement.firstRow = topRowInUse ? 1 : 2;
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
    event.row = std::clamp(event.row, placement.firstRow, placement.lastRow());
    event.col = std::clamp(event.col, 1, lastCol);
    return event;
}

}  // namespace pc
