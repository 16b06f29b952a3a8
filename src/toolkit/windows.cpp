// The window stack: each window keeps what it covers, its shadow included, and gives it
// back when it closes.
#include <algorithm>

#include "toolkit/drawing.h"
#include "toolkit/toolkit.h"

namespace toolkit {

namespace {
constexpr int kMaxWindows = 50;
constexpr std::uint8_t kShadowAttr = 0x08;

struct FrameGlyphs {
    std::uint8_t horizontal, vertical, topLeft, topRight, bottomLeft, bottomRight;
};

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

void drawFrame(pc::TextScreen& screen, int row, int col, int rows, int cols, std::uint8_t attr, const FrameGlyphs& g) {
    const int bottom = row + rows - 1, right = col + cols - 1;
    for (int c = col + 1; c < right; ++c) {
        screen.setCell(row, c, {g.horizontal, attr});
        screen.setCell(bottom, c, {g.horizontal, attr});
    }
    for (int r = row + 1; r < bottom; ++r) {
        screen.setCell(r, col, {g.vertical, attr});
        screen.setCell(r, right, {g.vertical, attr});
    }
    screen.setCell(row, col, {g.topLeft, attr});
    screen.setCell(row, right, {g.topRight, attr});
    screen.setCell(bottom, col, {g.bottomLeft, attr});
    screen.setCell(bottom, right, {g.bottomRight, attr});
}

void darken(pc::TextScreen& screen, int row, int col) {
    if (!pc::TextScreen::inside(row, col)) return;
    pc::Cell cell = screen.cell(row, col);
    cell.attr = kShadowAttr;
    screen.setCell(row, col, cell);
}

// The shadow: a two-column strip beside the window, one row lower, and the row below it.
void drawShadow(pc::TextScreen& screen, int row, int col, int rows, int cols, int shift) {
    const int stripLeft = shift > 0 ? col + cols : col + shift;
    for (int r = row + 1; r <= row + rows; ++r)
        for (int c = stripLeft; c < stripLeft + 2; ++c) darken(screen, r, c);
    for (int c = col + shift; c < col + shift + cols; ++c) darken(screen, row + rows, c);
}
}  // namespace

bool Toolkit::OPENWINDOW(int row, int col, int rows, int cols, std::uint8_t attr, int frame, int shadow) {
    if (static_cast<int>(windows_.size()) >= kMaxWindows || rows < 1 || cols < 1) return false;
    pc::TextScreen& s = screen();
    const int shift = shadowShift(shadow);

    SavedWindow saved{};
    saved.row = row;
    saved.col = col;
    saved.rows = rows;
    saved.cols = cols;
    saved.shadow = shadow;
    saved.saveRow = row;
    saved.saveCol = std::min(col, col + shift);
    saved.saveRows = rows + (shift != 0 ? 1 : 0);
    saved.saveCols = cols + (shift != 0 ? 2 : 0);
    saved.under.reserve(static_cast<std::size_t>(saved.saveRows * saved.saveCols));
    for (int r = 0; r < saved.saveRows; ++r)
        for (int c = 0; c < saved.saveCols; ++c) saved.under.push_back(s.cell(saved.saveRow + r, saved.saveCol + c));
    saved.cursorRow = s.cursorRow();
    saved.cursorCol = s.cursorCol();
    saved.cursorVisible = s.cursorVisible();
    windows_.push_back(std::move(saved));

    if (shift != 0) drawShadow(s, row, col, rows, cols, shift);
    for (int r = row; r < row + rows; ++r)
        for (int c = col; c < col + cols; ++c) s.setCell(r, c, {' ', attr});
    if (const FrameGlyphs* g = frameGlyphs(frame)) drawFrame(s, row, col, rows, cols, attr, *g);
    return true;
}

void Toolkit::CLOSEWINDOW() {
    if (windows_.empty()) return;
    const SavedWindow& w = windows_.back();
    pc::TextScreen& s = screen();
    std::size_t i = 0;
    for (int r = 0; r < w.saveRows; ++r)
        for (int c = 0; c < w.saveCols; ++c) s.setCell(w.saveRow + r, w.saveCol + c, w.under[i++]);
    s.setCursor(w.cursorRow, w.cursorCol);
    s.showCursor(w.cursorVisible);
    windows_.pop_back();
    const int level = windowCount();
    dropAreasAbove(level);
}

void Toolkit::TITLEWINDOW(int pos, std::string_view text, std::uint8_t attr) {
    if (windows_.empty()) return;
    const SavedWindow& w = windows_.back();
    const int len = static_cast<int>(text.size());
    int col = w.col + (w.cols - len) / 2;          // 2 and anything else: centred
    if (pos == 1) col = w.col + 2;                 // left
    if (pos == 3) col = w.col + w.cols - 2 - len;  // right
    col = std::max(col, w.col + 1);
    const int room = w.col + w.cols - 1 - col;  // never over the right corner
    screen().write(w.row, col, text.substr(0, static_cast<std::size_t>(std::max(room, 0))), attr);
}

int Toolkit::windowCount() const { return static_cast<int>(windows_.size()); }

std::optional<Toolkit::WindowPlace> Toolkit::newestWindow() const {
    if (windows_.empty()) return std::nullopt;
    const SavedWindow& w = windows_.back();
    return WindowPlace{w.row, w.col, w.rows, w.cols, w.shadow};
}

void Toolkit::closeWindowsAbove(int count) {
    while (windowCount() > std::max(count, 0)) CLOSEWINDOW();
}

void Toolkit::WFILLSCREEN(std::uint8_t attr) {
    for (int r = 1; r <= pc::kRows; ++r)
        for (int c = 1; c <= pc::kColumns; ++c) screen().setCell(r, c, {glyphs::kShade, attr});
}

Window::Window(Toolkit& tk, int row, int col, int rows, int cols, std::uint8_t attr, int frame, int shadow)
    : tk_(tk), level_(tk.OPENWINDOW(row, col, rows, cols, attr, frame, shadow) ? tk.windowCount() : 0) {}

Window::~Window() { close(); }

void Window::close() {
    if (level_ > 0) tk_.closeWindowsAbove(level_ - 1);
    level_ = 0;
}

}  // namespace toolkit
