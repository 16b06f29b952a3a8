#pragma once
// A scrolling text window over a buffer of lines: drawing the visible part, keeping cursor
// and view in range, and the keys and mouse items of one open window.

#include <array>
#include <cstdint>
#include <string>

namespace toolkit {
class Toolkit;
}

namespace search {

// Entries 0 to 500; a result file fills at most 450 of them.
using TextBuffer = std::array<std::string, 501>;

// The index after the last non-empty entry; -1 (the lowest index minus 1) when all are empty.
int ARRAYLEN(const TextBuffer& buffer);

// Clamps `cursor` to [lowest, highest] (lowest wins) and moves `offset` just enough that the
// cursor is one of the `visible` positions from it.
void ORGANIZECURS(int lowest, int highest, int& offset, int visible, int& cursor);

// Draws the visible rows (tabs expanded, from character leftColumn + 1 on), places the text
// cursor and writes the position mark "┤line:column├────────" on the bottom frame line.
void TXTWINOUT(toolkit::Toolkit& tk, int firstRow, int firstColumn, int visibleRows, int visibleColumns,
               const TextBuffer& buffer, int topLine, int leftColumn, int cursorLine, int cursorColumn,
               std::uint8_t textAttr);

// Runs the open window at top/left (frame included) until ESC or a key it does not handle;
// the ending key is the toolkit's LASTKEYX. top and left follow when the window is dragged.
// Returns the cursor line.
int HANDLETXTWIN(toolkit::Toolkit& tk, int& top, int& left, int rows, int columns, const TextBuffer& buffer,
                 std::uint8_t textAttr);

}  // namespace search
