// Buttons and the mouse areas behind them. An area belongs to the window level it was
// registered at: it goes when that window closes, and only the topmost level's areas are live.
#include <algorithm>

#include "toolkit/drawing.h"
#include "toolkit/toolkit.h"

namespace toolkit {

namespace {
constexpr int kMaxAreas = 100;
constexpr std::uint8_t kFlatShadowInk = 0x00;  // black half blocks on the background
}  // namespace

int Toolkit::registerArea(int row, int col, int rows, int cols, std::uint16_t key) {
    const int level = windowCount();
    for (Area& area : areas_) {
        if (area.row == row && area.col == col && area.level == level) {
            area.rows = rows;
            area.cols = cols;
            area.key = key;
            return area.id;
        }
    }
    if (static_cast<int>(areas_.size()) >= kMaxAreas) return 0;
    int id = 1;
    while (std::any_of(areas_.begin(), areas_.end(), [id](const Area& a) { return a.id == id; })) ++id;
    areas_.push_back(Area{{row, col, rows, cols}, id, key, level});
    return id;
}

int Toolkit::addArea(int row, int col, int rows, int cols, std::uint16_t key) { return registerArea(row, col, rows, cols, key); }

void Toolkit::removeArea(int area) {
    std::erase_if(areas_, [area](const Area& a) { return a.id == area; });
    forgetPressedAreaIfGone();
}

void Toolkit::dropAreasAbove(int level) {
    std::erase_if(areas_, [level](const Area& a) { return a.level > level; });
    std::erase_if(handlers_, [level](const Handler& h) { return h.level > level; });
    forgetPressedAreaIfGone();
}

// A press on an area that has gone makes no click, even if its number comes back.
void Toolkit::forgetPressedAreaIfGone() {
    if (std::none_of(areas_.begin(), areas_.end(), [this](const Area& a) { return a.id == pressedArea_; })) pressedArea_ = 0;
}

const Toolkit::Area* Toolkit::liveAreaAt(int row, int col) const {
    const int level = windowCount();
    // The newest area wins where areas overlap.
    for (auto it = areas_.rbegin(); it != areas_.rend(); ++it)
        if (it->level == level && it->contains(row, col)) return &*it;
    return nullptr;
}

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
