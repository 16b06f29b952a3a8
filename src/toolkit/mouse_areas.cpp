/*
 * Keeps the rectangles that react to the mouse, each with a number, a key code and the window
 * level it belongs to. A click is made of two steps: the press is remembered by number, and the
 * release takes that number back for comparison. Removing areas also cancels a press on one that
 * is gone.
 */
#include "toolkit/mouse_areas.h"

#include <algorithm>
#include <utility>

namespace toolkit {

int MouseAreas::add(const Rect& place, std::uint16_t key, int level) {
    for (MouseArea& area : areas_) {
        // The same corner on the same level updates the old area, so redrawing a button adds no
        // duplicate and keeps its number.
        if (area.row == place.row && area.col == place.col && area.level == level) {
            area.rows = place.rows;
            area.cols = place.cols;
            area.key = key;
            return area.id;
        }
    }
    // 0 reports a full list; real numbers start at 1.
    if (static_cast<int>(areas_.size()) >= kMaxAreas) return 0;
    // Takes the lowest free number: with 1 and 3 in use, it is 2.
    int id = 1;
    while (std::any_of(areas_.begin(), areas_.end(), [id](const MouseArea& a) { return a.id == id; })) ++id;
    areas_.push_back(MouseArea{place, id, key, level});
    return id;
}

void MouseAreas::remove(int id) {
    std::erase_if(areas_, [id](const MouseArea& a) { return a.id == id; });
    forgetPressIfGone();
}

void MouseAreas::dropAbove(int level) {
    std::erase_if(areas_, [level](const MouseArea& a) { return a.level > level; });
    forgetPressIfGone();
}

void MouseAreas::clear() { areas_.clear(); }

// A press on an area that has gone makes no click, even if its number comes back.
void MouseAreas::forgetPressIfGone() {
    if (std::none_of(areas_.begin(), areas_.end(), [this](const MouseArea& a) { return a.id == pressed_; })) pressed_ = 0;
}

const MouseArea* MouseAreas::liveAt(int row, int col, int level) const {
    // The newest area wins where areas overlap.
    for (auto it = areas_.rbegin(); it != areas_.rend(); ++it)
        if (it->level == level && it->contains(row, col)) return &*it;
    return nullptr;
}

void MouseAreas::shiftLevel(int level, int rows, int cols) {
    for (MouseArea& area : areas_) {
        if (area.level != level) continue;
        area.row += rows;
        area.col += cols;
    }
}

// Reading it clears it, so one press makes at most one click.
int MouseAreas::takePressed() { return std::exchange(pressed_, 0); }

}  // namespace toolkit
