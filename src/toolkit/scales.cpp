/*
 * Turns mouse events on scroll scales and click areas into key codes and remembers what was hit.
 * Registering an item hooks a handler into the toolkit; take() then gets the events, finds the
 * item under a press or the held one for a drag, and lets onItem() choose the code. entry_ and
 * percent_ describe that one event, so callers read them before the next arrives. Items are stored
 * relative to the window's corner at hook time, and both drawing and hit tests add offset().
 */
#include "toolkit/scales.h"

#include <algorithm>

#include "toolkit/toolkit.h"

namespace toolkit {

namespace {
constexpr int kWheelSteps = 3;
}

MouseItems::~MouseItems() { unhook(); }

// The toolkit drops a handler when the window it was added in closes; each first item in a
// newly opened window adds ours again.
void MouseItems::hook() {
    if (handler_ != 0) return;
    // The handler holds `this`, so it must be removed before the object dies; the destructor sees
    // to that.
    handler_ = tk_.addMouseHandler([this](const pc::MouseEvent& event) { return take(event); });
    const auto window = tk_.newestWindow();
    origin_ = window ? Place{window->row, window->col} : Place{0, 0};
}

void MouseItems::unhook() {
    if (handler_ != 0) tk_.removeMouseHandler(handler_);
    handler_ = 0;
}

MouseItems::Place MouseItems::offset() const {
    const auto window = tk_.newestWindow();
    if (!window || handler_ == 0) return {0, 0};
    return {window->row - origin_.row, window->col - origin_.col};
}

MouseItems::Item* MouseItems::find(int handle) {
    for (Item& item : items_)
        if (item.handle == handle) return &item;
    return nullptr;
}

bool MouseItems::contains(const Item& item, int row, int col) const {
    const Place moved = offset();
    return row >= item.row + moved.row && row < item.row + moved.row + item.rows && col >= item.col + moved.col &&
           col < item.col + moved.col + item.cols;
}

const MouseItems::Item* MouseItems::itemAt(int row, int col) const {
    // Newest first, so a later item wins where two overlap.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (contains(*it, row, col)) return &*it;
    return nullptr;
}

int MouseItems::MSCALE(int row, int col, int length, ScaleDirection direction) {
    // Must come before offset(), which measures from the origin_ set here.
    hook();
    const Place moved = offset();
    // Kept as if the window still stood at origin_: once it has moved 2 rows down, a scale given
    // at row 12 is stored as row 10 and drawn at 12.
    row -= moved.row;
    col -= moved.col;
    const bool vertical = direction == ScaleDirection::Vertical;
    items_.push_back(Item{nextHandle_++, vertical ? Kind::VerticalScale : Kind::HorizontalScale, row, col,
                          vertical ? length : 1, vertical ? 1 : length});
    drawScale(items_.back());
    return items_.back().handle;
}

void MouseItems::drawScale(const Item& scale) {
    const Settings& s = tk_.settings;
    const bool vertical = scale.kind == Kind::VerticalScale;
    const Place moved = offset();
    const int cells = length(scale);
    for (int i = 0; i < cells; ++i) {
        pc::Cell cell{s.MSPATTERN, s.MSPATATTR};
        // Pattern cell 0 is cell 1 of the scale, after the first arrow. A pointer of -1 matches no
        // cell, so none shows until MSPOINTER sets one.
        if (i == 0)
            cell.ch = vertical ? s.MSUPARROW : s.MSLEFTARROW;
        else if (i == cells - 1)
            cell.ch = vertical ? s.MSDOWNARROW : s.MSRIGHTARROW;
        else if (i - 1 == scale.pointer)
            cell = pc::Cell{vertical ? s.MSVERTPTR : s.MSHORIZPTR, s.MSPTRATTR};
        const int row = scale.row + moved.row + (vertical ? i : 0);
        const int col = scale.col + moved.col + (vertical ? 0 : i);
        tk_.screen().setCell(row, col, cell);
    }
}

void MouseItems::MSPOINTER(int handle, int percent) {
    Item* scale = find(handle);
    if (!scale || scale->kind == Kind::Area) return;
    const int cells = length(*scale) - 2;
    if (cells <= 0) return;
    // A scale of 12 cells has 10 in its pattern: 50 percent gives 9 * 50 / 100 = 4, and 100
    // percent gives 9, the last one.
    scale->pointer = (cells - 1) * std::clamp(percent, 0, 100) / 100;
    drawScale(*scale);
}

int MouseItems::MDEFACTION(int row, int col, int rows, int cols) {
    hook();
    const Place moved = offset();
    row -= moved.row;
    col -= moved.col;
    items_.push_back(Item{nextHandle_++, Kind::Area, row, col, rows, cols});
    return items_.back().handle;
}

int MouseItems::MSPERCENT(int handle) const { return handle == entry_ ? percent_ : 0; }

void MouseItems::MGETPOS(int& row, int& col) const {
    row = lastRow_;
    col = lastCol_;
}

void MouseItems::MKILLACTION(int what) {
    std::erase_if(items_, [what](const Item& item) {
        switch (item.kind) {
            case Kind::Area: return (what & kKillAreas) != 0;
            case Kind::VerticalScale: return (what & kKillVerticalScales) != 0;
            case Kind::HorizontalScale: return (what & kKillHorizontalScales) != 0;
        }
        return false;
    });
    // Either may name an item just removed, so both are cleared whatever `what` was.
    held_ = 0;
    entry_ = 0;
    if (items_.empty()) unhook();
}

std::uint16_t MouseItems::take(const pc::MouseEvent& event) {
    entry_ = 0;
    steps_ = 1;
    lastRow_ = event.row;
    lastCol_ = event.col;
    switch (event.action) {
        case pc::MouseAction::WheelUp:
            steps_ = kWheelSteps;
            return pc::key::Up;
        case pc::MouseAction::WheelDown:
            steps_ = kWheelSteps;
            return pc::key::Down;
        case pc::MouseAction::Press: {
            // A press that hits no item thus leaves nothing for later drags to follow.
            held_ = 0;
            if (event.button == 2) return pc::key::Esc;
            const Item* item = event.button == 0 ? itemAt(event.row, event.col) : nullptr;
            return item ? onItem(*item, event, false) : 0;
        }
        case pc::MouseAction::Drag: {
            const Item* item = held_ != 0 ? find(held_) : nullptr;
            return item ? onItem(*item, event, true) : 0;
        }
        case pc::MouseAction::Release:
            held_ = 0;
            return 0;
    }
    return 0;
}

// A press on an item, or a drag that began on it: a scale follows the drag past its ends,
// an area only inside itself.
std::uint16_t MouseItems::onItem(const Item& item, const pc::MouseEvent& event, bool dragging) {
    if (item.kind == Kind::Area) {
        // held_ stays set when a drag leaves the area, so coming back inside reports it again.
        if (!contains(item, event.row, event.col)) return 0;
        held_ = entry_ = item.handle;
        return kMouseItemKey;
    }
    const bool vertical = item.kind == Kind::VerticalScale;
    const Place moved = offset();
    const int at = vertical ? event.row - item.row - moved.row : event.col - item.col - moved.col;
    const int cells = length(item);
    // Arrows count only for a press and leave held_ at 0, so holding one and dragging does
    // nothing. A drag from the pattern onto an arrow falls through to the clamp below.
    if (!dragging && at == 0) return vertical ? pc::key::Up : pc::key::Left;
    if (!dragging && at == cells - 1) return vertical ? pc::key::Down : pc::key::Right;
    const int pattern = cells - 2;
    const int cell = std::clamp(at - 1, 0, std::max(pattern - 1, 0));
    held_ = entry_ = item.handle;
    // With 12 cells, a hit at offset 5 is pattern cell 4 and gives 4 * 100 / 9 = 44; a drag to
    // offset 20 is clamped to cell 9 and gives 100. A pattern of one cell would divide by zero.
    percent_ = pattern > 1 ? cell * 100 / (pattern - 1) : 0;
    return kMouseItemKey;
}

}  // namespace toolkit
