#pragma once
// The mouse areas of buttons and of plain click targets, and the area the left button went
// down in. An area belongs to the window level it was registered at: it goes when that
// window closes, and only the topmost level's areas are live. Internal to toolkit/.

#include <cstdint>
#include <vector>

#include "toolkit/rect.h"

namespace toolkit {

struct MouseArea : Rect {
    int id;
    std::uint16_t key;
    int level;  // window count when it was registered
};

class MouseAreas {
public:
    static constexpr int kMaxAreas = 100;

    // The area's number; 0 when kMaxAreas exist. An area at the same place and level is
    // replaced and keeps its number.
    int add(const Rect& place, std::uint16_t key, int level);
    void remove(int id);
    void dropAbove(int level);
    void clear();
    // The newest area of `level` at row/col, or none.
    const MouseArea* liveAt(int row, int col, int level) const;
    // Moves the areas of `level` along with their window.
    void shiftLevel(int level, int rows, int cols);

    void press(const MouseArea* area) { pressed_ = area ? area->id : 0; }
    int takePressed();  // the area pressed, and no press any more
    void forgetPress() { pressed_ = 0; }

private:
    void forgetPressIfGone();

    std::vector<MouseArea> areas_;
    int pressed_ = 0;
};

}  // namespace toolkit
