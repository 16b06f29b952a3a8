// The window stack: each window keeps what it covers, its shadow included, and gives it
// back when it closes or moves.
#include <algorithm>

#include "toolkit/drawing.h"
#include "toolkit/toolkit.h"

namespace toolkit {

namespace {
constexpr std::uint8_t kShadowAttr = 0x08;

struct FrameGlyphs {
    std::uint8_t horizontal, vertical, topLeft, topRight, bottomLeft, bottomRight;
};

// Null for any number but 1 and 2; OPENWINDOW then draws no frame.
const FrameGlyphs* frameGlyphs(int frame) {
    using namespace glyphs;
    static constexpr FrameGlyphs single{kSingleHorizontal, kSingleVertical, kSingleTopLeft, kSingleTopRight, kSingleBottomLeft, kSingleBottomRight};
    static constexpr FrameGlyphs doubled{kDoubleHorizontal, kDoubleVertical, kDoubleTopLeft, kDoubleTopRight, kDoubleBottomLeft, kDoubleBottomRight};
    if (frame == 1) return &single;
    if (frame == 2) return &doubled;
    return nullptr;
}

// Even shadow values fall two columns to the right, odd ones two columns to the left; both
// one row below.
int shadowShift(int shadow) { return shadow == 0 ? 0 : (shadow % 2 == 0 ? 2 : -2); }

// The cells a window covers: itself and its shadow.
Rect coverOf(const WindowPlace& w) {
    const int shift = shadowShift(w.shadow);
    if (shift == 0) return w;
    // A window of 4 x 20 at row 5, column 10 with shadow 2 covers rows 5 to 9 and columns 10 to
    // 31; with shadow 1 the columns are 8 to 29.
    return Rect{w.row, std::min(w.col, w.col + shift), w.rows + 1, w.cols + 2};
}

// Reads row by row, the order in which putCells writes back.
std::vector<pc::Cell> cellsOf(const pc::TextScreen& screen, const Rect& area) {
    std::vector<pc::Cell> cells;
    cells.reserve(static_cast<std::size_t>(area.rows * area.cols));
    for (int r = 0; r < area.rows; ++r)
        for (int c = 0; c < area.cols; ++c) cells.push_back(screen.cell(area.row + r, area.col + c));
    return cells;
}

// `cells` must come from an area of the same size, since the index is not checked against it.
void putCells(pc::TextScreen& screen, const Rect& area, const std::vector<pc::Cell>& cells) {
    std::size_t i = 0;
    for (int r = 0; r < area.rows; ++r)
        for (int c = 0; c < area.cols; ++c) screen.setCell(area.row + r, area.col + c, cells[i++]);
}

void drawFrame(pc::TextScreen& screen, const Rect& w, std::uint8_t attr, const FrameGlyphs& g) {
    const int bottom = w.row + w.rows - 1, right = w.col + w.cols - 1;
    for (int c = w.col + 1; c < right; ++c) {
        screen.setCell(w.row, c, {g.horizontal, attr});
        screen.setCell(bottom, c, {g.horizontal, attr});
    }
    for (int r = w.row + 1; r < bottom; ++r) {
        screen.setCell(r, w.col, {g.vertical, attr});
        screen.setCell(r, right, {g.vertical, attr});
    }
    // In a window one row high the bottom corners replace the top ones.
    screen.setCell(w.row, w.col, {g.topLeft, attr});
    screen.setCell(w.row, right, {g.topRight, attr});
    screen.setCell(bottom, w.col, {g.bottomLeft, attr});
    screen.setCell(bottom, right, {g.bottomRight, attr});
}

void darken(pc::TextScreen& screen, int row, int col) {
    // A shadow may reach past the screen's edge. Inside it the character stays and just the
    // attribute changes.
    if (!pc::TextScreen::inside(row, col)) return;
    pc::Cell cell = screen.cell(row, col);
    cell.attr = kShadowAttr;
    screen.setCell(row, col, cell);
}

// The shadow: a two-column strip beside the window, one row lower, and the row below it.
void drawShadow(pc::TextScreen& screen, const WindowPlace& w) {
    const int shift = shadowShift(w.shadow);
    if (shift == 0) return;
    const int stripLeft = shift > 0 ? w.col + w.cols : w.col + shift;
    // For 4 x 20 at row 5, column 10 with shadow 2, the strip is columns 30 and 31 in rows 6 to 9,
    // and the row below is row 9, columns 12 to 31. They overlap at the corner, where darkening
    // twice changes nothing.
    for (int r = w.row + 1; r <= w.row + w.rows; ++r)
        for (int c = stripLeft; c < stripLeft + 2; ++c) darken(screen, r, c);
    for (int c = w.col + shift; c < w.col + shift + w.cols; ++c) darken(screen, w.row + w.rows, c);
}
}  // namespace

bool Toolkit::OPENWINDOW(int row, int col, int rows, int cols, std::uint8_t attr, int frame, int shadow) {
    // Refused before anything is saved or drawn, so a failed call leaves the screen and the stack
    // alone.
    if (windows_.full() || rows < 1 || cols < 1) return false;
    pc::TextScreen& s = screen();
    const WindowPlace place{{row, col, rows, cols}, shadow};
    // The covered cells and the cursor are saved before the shadow and the interior overwrite
    // them; CLOSEWINDOW puts back exactly these.
    windows_.push(SavedWindow{place, cellsOf(s, coverOf(place)), s.cursorRow(), s.cursorCol(), s.cursorVisible(), false});
    drawShadow(s, place);
    for (int r = row; r < row + rows; ++r)
        for (int c = col; c < col + cols; ++c) s.setCell(r, c, {' ', attr});
    if (const FrameGlyphs* g = frameGlyphs(frame)) drawFrame(s, place, attr, *g);
    noteHighWindow();
    return true;
}

void Toolkit::CLOSEWINDOW() {
    if (windows_.empty()) return;
    // A reference into the stack, so the pop has to wait until the cells and the cursor are
    // restored.
    const SavedWindow& w = windows_.newest();
    pc::TextScreen& s = screen();
    putCells(s, coverOf(w.place), w.under);
    s.setCursor(w.cursorRow, w.cursorCol);
    s.showCursor(w.cursorVisible);
    windows_.pop();
    grab_.active = false;
    // The count is already one lower after the pop, so this takes the closed window's own level.
    areas_.dropAbove(windowCount());
    handlers_.dropAbove(windowCount());
    noteHighWindow();
}

// The newest window reaching above row 3, for a terminal too short to show every row; the
// frame window, which covers the whole screen, holds only its border up there.
void Toolkit::noteHighWindow() {
    std::optional<pc::RowSpan> high;
    // The list runs from oldest to newest, so the last match stands. A window at row 2 with 5 rows
    // gives the span 2 to 6; with no match the span is empty.
    for (const SavedWindow& w : windows_.all())
        if (w.place.row < 3 && w.place.rows < pc::kRows) high = pc::RowSpan{w.place.row, w.place.row + w.place.rows - 1};
    screen().setHighWindow(high);
}

void Toolkit::TITLEWINDOW(int pos, std::string_view text, std::uint8_t attr) {
    if (windows_.empty()) return;
    const WindowPlace& w = windows_.newest().place;
    const int len = static_cast<int>(text.size());
    int col = w.col + (w.cols - len) / 2;          // 2 and anything else: centred
    if (pos == 1) col = w.col + 2;                 // left
    if (pos == 3) col = w.col + w.cols - 2 - len;  // right
    // A title too long for its place starts right after the left corner. In a window 20 wide at
    // column 10, 30 characters centred would start at column 5; they start at 11 and are cut to
    // 18, ending before the corner at 29.
    col = std::max(col, w.col + 1);
    const int room = w.col + w.cols - 1 - col;  // never over the right corner
    screen().write(w.row, col, text.substr(0, static_cast<std::size_t>(std::max(room, 0))), attr);
}

int Toolkit::windowCount() const { return windows_.count(); }

std::optional<WindowPlace> Toolkit::newestWindow() const {
    if (windows_.empty()) return std::nullopt;
    return windows_.newest().place;
}

// A negative count is taken as 0; otherwise the loop would never end, as CLOSEWINDOW does nothing
// on an empty stack.
void Toolkit::closeWindowsAbove(int count) {
    while (windowCount() > std::max(count, 0)) CLOSEWINDOW();
}

void Toolkit::WFILLSCREEN(std::uint8_t attr) {
    for (int r = 1; r <= pc::kRows; ++r)
        for (int c = 1; c <= pc::kColumns; ++c) screen().setCell(r, c, {glyphs::kShade, attr});
}

// Marks just the window that is newest now; one opened later starts out fixed.
void Toolkit::WPREPMOVE() {
    if (!windows_.empty()) windows_.newest().movable = true;
}

bool Toolkit::grabsTopWindow(int row, int col) const {
    if (windows_.empty() || !windows_.newest().movable) return false;
    const WindowPlace& w = windows_.newest().place;
    return row == w.row && col >= w.col && col < w.col + w.cols;
}

// Moves the newest window by the given rows and columns, as far as the screen allows; its
// contents, its shadow and its areas go along.
void Toolkit::moveTopWindow(int rows, int cols) {
    if (windows_.empty()) return;
    SavedWindow& w = windows_.newest();
    pc::TextScreen& s = screen();
    const WindowPlace from = w.place;
    WindowPlace to = from;
    // Keeps the window itself on the screen, while its shadow may hang over the edge. The inner
    // max keeps the clamp's range valid for a window larger than the screen.
    to.row = std::clamp(from.row + rows, 1, std::max(pc::kRows - from.rows + 1, 1));
    to.col = std::clamp(from.col + cols, 1, std::max(pc::kColumns - from.cols + 1, 1));
    if (to.row == from.row && to.col == from.col) return;

    // The order matters where the old and new places overlap: lift the contents, restore what lay
    // beneath, and only then save the cells at the new place. Otherwise the window's own image
    // would be saved as its background.
    const std::vector<pc::Cell> contents = cellsOf(s, from);
    putCells(s, coverOf(from), w.under);
    w.under = cellsOf(s, coverOf(to));
    w.place = to;
    // Drawn afresh, not carried along, because a shadow darkens the characters that lie at the new
    // place.
    drawShadow(s, to);
    putCells(s, to, contents);

    // Shifted by the distance really moved, which the clamp may have made shorter than asked.
    areas_.shiftLevel(windowCount(), to.row - from.row, to.col - from.col);
    // The grab point travels along and so stays on the same cell of the top line.
    grab_.row += to.row - from.row;
    grab_.col += to.col - from.col;
    noteHighWindow();
}

// The caller passes the corner it last knew; both values are changed only when the window now
// stands elsewhere.
bool Toolkit::MOVEWINDOW(int& row, int& col) {
    if (windows_.empty()) return false;
    const WindowPlace& w = windows_.newest().place;
    if (w.row == row && w.col == col) return false;
    row = w.row;
    col = w.col;
    return true;
}

Window::Window(Toolkit& tk, int row, int col, int rows, int cols, std::uint8_t attr, int frame, int shadow)
    : tk_(tk), level_(tk.OPENWINDOW(row, col, rows, cols, attr, frame, shadow) ? tk.windowCount() : 0) {}

Window::~Window() { close(); }

void Window::close() {
    // Also closes windows opened above this one and still open. If the stack is already below this
    // level, nothing happens.
    if (level_ > 0) tk_.closeWindowsAbove(level_ - 1);
    // Makes a second call, such as the destructor's after an explicit close, do nothing.
    level_ = 0;
}

}  // namespace toolkit
