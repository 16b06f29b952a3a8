// Buttons and the mouse areas behind them (kept in MouseAreas).
#include "toolkit/drawing.h"
#include "toolkit/toolkit.h"

namespace toolkit {

namespace {
constexpr std::uint8_t kFlatShadowInk = 0x00;  // black half blocks on the background
}  // namespace

int Toolkit::registerArea(int row, int col, int rows, int cols, std::uint16_t key) {
    return areas_.add(Rect{row, col, rows, cols}, key, windowCount());
}

int Toolkit::addArea(int row, int col, int rows, int cols, std::uint16_t key) { return registerArea(row, col, rows, cols, key); }

void Toolkit::removeArea(int area) { areas_.remove(area); }

int Toolkit::MBOX2(int row, int col, std::string_view text, std::uint16_t key) {
    const HotText hot = parseHotText(text);
    drawRaisedButton(screen(), row, col, hot, raisedColoursOn(screen().attr(row, col)));
    return registerArea(row, col, 3, raisedButtonWidth(hot), key);
}

// A flat face, one blank either side of the text, in the button colours of the settings;
// its shadow is half blocks on the background: one column to the right, one row below.
int Toolkit::MBOX(int row, int col, std::string_view text, std::uint16_t key) {
    const HotText hot = parseHotText(text);
    const int width = hot.width() + 2;
    const std::uint8_t face = settings.MBOXTXTATTR;
    screen().setCell(row, col, {' ', face});
    drawHotText(screen(), row, col + 1, hot, face, settings.MBOXKEYATTR);
    screen().setCell(row, col + width - 1, {' ', face});
    const auto shade = [this](int r, int c, std::uint8_t glyph) {
        const auto background = static_cast<std::uint8_t>(screen().attr(r, c) & 0xF0);
        screen().setCell(r, c, {glyph, static_cast<std::uint8_t>(background | kFlatShadowInk)});
    };
    shade(row, col + width, glyphs::kLowerHalf);
    for (int c = col + 1; c <= col + width; ++c) shade(row + 1, c, glyphs::kUpperHalf);
    return registerArea(row, col, 1, width, key);
}

}  // namespace toolkit
