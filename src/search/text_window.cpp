/*
 * Runs a scrollable view of a line buffer as a loop over one View. Each pass clamps cursor and
 * offsets, measures the cursor line, sets the scale pointers, draws, and then waits for a key. The
 * key and mouse handlers may leave the cursor out of range, because the next pass clamps it before
 * anything is drawn.
 */
#include "search/text_window.h"

#include <algorithm>
#include <cstdint>

#include "dos/cp437.h"
#include "pc/input.h"
#include "toolkit/scales.h"
#include "toolkit/text.h"
#include "toolkit/toolkit.h"

namespace search {

namespace {

constexpr int kLastEntry = 500;
constexpr int kLastColumn = 80;  // the cursor column stops here, whatever the line length

// An index outside the buffer gives an empty line, so rows drawn past entry 500 come out blank.
const std::string& entry(const TextBuffer& buffer, int index) {
    static const std::string empty;
    return index >= 0 && index < static_cast<int>(buffer.size()) ? buffer[static_cast<std::size_t>(index)] : empty;
}

// What one open window shows and where; rebuilt from top/left after a drag.
struct View {
    int firstRow = 0, firstColumn = 0, visibleRows = 0, visibleColumns = 0;
    int lastLine = 0;  // the last line the cursor can reach
    int cursorLine = 0, topLine = 0, cursorColumn = 0, leftColumn = 0;
    int lineLength = 1;  // of the cursor line, tabs expanded, plus 1
};

// The border takes one row above and below and two columns on each side: a window of 19 by 70 at
// row 3, column 6 shows 17 rows of 66 columns from row 4, column 8.
void place(View& view, int top, int left, int rows, int columns) {
    view.firstRow = top + 1;
    view.firstColumn = left + 2;
    view.visibleRows = rows - 2;
    view.visibleColumns = columns - 4;
}

enum class KeyResult { Handled, Ignored, EndsWindow, NotAKey };

// The keys of the window, from the keyboard or from the mouse (scale arrows, the wheel, the
// right button as Esc).
KeyResult onKey(View& v, std::uint16_t key, bool fromMouse, bool pressed, int steps) {
    namespace k = pc::key;
    switch (key) {
        case k::Esc: return !fromMouse || pressed ? KeyResult::EndsWindow : KeyResult::Ignored;
        // From the mouse the view moves along with the cursor, so away from the ends the text
        // scrolls while the cursor keeps its row. From the keyboard the view follows only when
        // ORGANIZECURS finds the cursor outside it.
        case k::Up: v.cursorLine -= steps; if (fromMouse) v.topLine -= steps; break;
        case k::Down: v.cursorLine += steps; if (fromMouse) v.topLine += steps; break;
        case k::Right: ++v.cursorColumn; if (fromMouse) ++v.leftColumn; break;
        case k::Left: --v.cursorColumn; if (fromMouse) --v.leftColumn; break;
        // PgUp moves the cursor alone; the next clamping makes its line the top one.
        case k::PgUp: v.cursorLine -= v.visibleRows; break;
        case k::PgDn: v.cursorLine += v.visibleRows; v.topLine += v.visibleRows; break;
        case k::CtrlPgUp: v.cursorLine = 0; break;
        case k::CtrlPgDn: v.cursorLine = v.lastLine; break;
        case k::Home: v.cursorColumn = 0; break;
        // This is the column just after the last character. The view restarts at 0, and clamping
        // shifts it right only as far as the cursor needs.
        case k::End: v.cursorColumn = v.lineLength - 1; v.leftColumn = 0; break;
        default: return fromMouse ? KeyResult::NotAKey : KeyResult::EndsWindow;
    }
    return KeyResult::Handled;
}

struct Handles {
    int verticalScale, horizontalScale, textArea;
};

// A mouse event on an item: a drag of the window, a scale or the text.
void onMouseItem(View& v, toolkit::Toolkit& tk, toolkit::MouseItems& items, const Handles& h, int& top, int& left,
                 int rows, int columns) {
    // A drag has changed top and left, so the text area is placed again and the event is not also
    // looked up as an item.
    if (tk.MOVEWINDOW(top, left)) {
        place(v, top, left, rows, columns);
        return;
    }
    const int hit = items.MENTRY();
    if (hit == 0) return;
    if (hit == h.verticalScale) {
        v.cursorLine = static_cast<int>(std::int32_t{v.lastLine} * items.MSPERCENT(hit) / 100);
    } else if (hit == h.horizontalScale) {
        v.cursorColumn = v.lineLength * items.MSPERCENT(hit) / 100;
    } else if (hit == h.textArea) {
        int row = 0, column = 0;
        items.MGETPOS(row, column);
        // Turns a screen position into a buffer position: row 6 with firstRow 4 and topLine 10
        // selects line index 12.
        v.cursorLine = v.topLine + row - v.firstRow;
        v.cursorColumn = v.leftColumn + column - v.firstColumn;
    }
}

void showScales(const View& v, toolkit::MouseItems& items, const Handles& h) {
    // lastLine can be 0, hence the guard, while lineLength is at least 1. The cursor may stand
    // beyond a short line: column 30 with lineLength 10 gives 300, capped to 100.
    const int vertical = v.lastLine == 0 ? 0 : static_cast<int>(std::min<std::int32_t>(std::int32_t{100} * v.cursorLine / v.lastLine, 100));
    const int horizontal = std::min(100 * v.cursorColumn / v.lineLength, 100);
    items.MSPOINTER(h.verticalScale, vertical);
    items.MSPOINTER(h.horizontalScale, horizontal);
}

}  // namespace

int ARRAYLEN(const TextBuffer& buffer) {
    for (int index = static_cast<int>(buffer.size()) - 1; index >= 0; --index)
        if (!buffer[static_cast<std::size_t>(index)].empty()) return index + 1;
    return -1;
}

// With 17 visible positions and offset 0, cursor 20 lies past the last distance of 16, so offset
// becomes 4 and the cursor takes the last position.
void ORGANIZECURS(int lowest, int highest, int& offset, int visible, int& cursor) {
    cursor = std::max(std::min(cursor, highest), lowest);
    offset = std::max(offset, 0);
    const int distance = cursor - offset;
    if (distance < 0)
        offset = cursor;
    else if (distance >= visible - 1)
        offset = cursor - (visible - 1);
}

void TXTWINOUT(toolkit::Toolkit& tk, int firstRow, int firstColumn, int visibleRows, int visibleColumns,
               const TextBuffer& buffer, int topLine, int leftColumn, int cursorLine, int cursorColumn,
               std::uint8_t textAttr) {
    for (int k = 0; k < visibleRows; ++k) {
        tk.PRINTFM(firstRow + k, firstColumn, toolkit::TABCUT(entry(buffer, topLine + k)), leftColumn + 1, visibleColumns,
                   textAttr);
    }
    tk.screen().setCursor(firstRow + cursorLine - topLine, firstColumn + cursorColumn - leftColumn);
    const std::string mark = dos::cp437("┤") + toolkit::UINT2STR(static_cast<std::uint64_t>(cursorLine + 1)) + ":" +
                             toolkit::UINT2STR(static_cast<std::uint64_t>(cursorColumn + 1)) + dos::cp437("├────────");
    tk.FPRINT(firstRow + visibleRows, firstColumn + 1, mark);
}

int HANDLETXTWIN(toolkit::Toolkit& tk, int& top, int& left, int rows, int columns, const TextBuffer& buffer,
                 std::uint8_t textAttr) {
    View v;
    place(v, top, left, rows, columns);
    // ARRAYLEN gives the index after the last filled entry, so the cursor can reach the empty line
    // below the text. The -1 of an empty buffer becomes 0, and with 17 visible rows the upper
    // limit is 483.
    v.lastLine = std::max(0, std::min(ARRAYLEN(buffer), kLastEntry - v.visibleRows));
    toolkit::MouseItems items(tk);
    const Handles handles{
        items.MSCALE(top + 1, left + columns - 1, rows - 5, toolkit::ScaleDirection::Vertical),
        items.MSCALE(top + rows - 1, left + columns - 21, 15, toolkit::ScaleDirection::Horizontal),
        items.MDEFACTION(v.firstRow, v.firstColumn, v.visibleRows, v.visibleColumns)};
    for (;;) {
        ORGANIZECURS(0, v.lastLine, v.topLine, v.visibleRows, v.cursorLine);
        ORGANIZECURS(0, kLastColumn, v.leftColumn, v.visibleColumns, v.cursorColumn);
        // Measured after the clamping, as cursorLine may be out of range until then. The added 1
        // keeps showScales from dividing by zero on an empty line.
        v.lineLength = static_cast<int>(toolkit::TABCUT(entry(buffer, v.cursorLine)).size()) + 1;
        showScales(v, items, handles);
        TXTWINOUT(tk, v.firstRow, v.firstColumn, v.visibleRows, v.visibleColumns, buffer, v.topLine, v.leftColumn,
                  v.cursorLine, v.cursorColumn, textAttr);
        tk.screen().showCursor(true);
        const std::uint16_t key = tk.MKINP();
        const bool fromMouse = tk.mouseSelect();
        const KeyResult result = onKey(v, key, fromMouse, tk.mousePressed(), fromMouse ? items.steps() : 1);
        if (result == KeyResult::EndsWindow) break;
        if (result == KeyResult::NotAKey) onMouseItem(v, tk, items, handles, top, left, rows, columns);
    }
    tk.screen().showCursor(false);
    items.MKILLACTION(7);
    return v.cursorLine;
}

}  // namespace search
