#pragma once
// Scroll scales and mouse action areas: the mouse items a scrolling text window registers,
// and the key codes that mouse events on them stand for. The items belong to a MouseItems
// object of the window's owner, which is the topmost level's mouse handler while it has
// items; they follow their window when it is dragged.
//
// A scale is a row or column of cells: an arrow at each end, the pattern between them and
// the pointer on the pattern. A left press on an arrow is reported as the cursor key it
// points to; a press on the pattern or in an action area, and a drag that began there, are
// reported as kMouseItemKey, after which MENTRY, MSPERCENT and MGETPOS tell what was hit.
// The right button is Esc (mousePressed while it is held); a wheel notch is Up or Down
// for three steps (steps()).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/input.h"

namespace toolkit {

class Toolkit;

// The code of a mouse event on a mouse item (no key has it).
inline constexpr std::uint16_t kMouseItemKey = 0xFFFE;

enum class ScaleDirection { Horizontal, Vertical };

// Which items MKILLACTION removes; 7 removes everything.
inline constexpr int kKillAreas = 1;
inline constexpr int kKillVerticalScales = 2;
inline constexpr int kKillHorizontalScales = 4;

class MouseItems {
public:
    explicit MouseItems(Toolkit& tk) : tk_(tk) {}
    ~MouseItems();
    MouseItems(const MouseItems&) = delete;
    MouseItems& operator=(const MouseItems&) = delete;

    // Draws a scale of `length` cells from row/col on (downwards or to the right) and
    // returns its handle.
    int MSCALE(int row, int col, int length, ScaleDirection direction);
    // Puts the pointer at `percent` (0 to 100) of the scale's pattern.
    void MSPOINTER(int scale, int percent);
    // An action area over rows x cols cells; returns its handle.
    int MDEFACTION(int row, int col, int rows, int cols);
    // The item the last mouse event hit (0: none).
    int MENTRY() const { return entry_; }
    // Where along the scale's pattern the last event hit it, 0 to 100.
    int MSPERCENT(int scale) const;
    // The screen cell of the last mouse event.
    void MGETPOS(int& row, int& col) const;
    void MKILLACTION(int what);

    // How many steps the last Up or Down from the mouse stands for.
    int steps() const { return steps_; }

private:
    enum class Kind { VerticalScale, HorizontalScale, Area };
    struct Item {
        int handle;
        Kind kind;
        int row, col, rows, cols;  // where it stands while its window is at origin_
        int pointer = -1;          // the pattern cell the pointer is in (scales)
    };
    struct Place {
        int row, col;
    };

    // The key code a mouse event no button took stands for; 0 for none.
    std::uint16_t take(const pc::MouseEvent& event);
    std::uint16_t onItem(const Item& item, const pc::MouseEvent& event, bool dragging);
    void hook();
    void unhook();
    Item* find(int handle);
    const Item* itemAt(int row, int col) const;
    bool contains(const Item& item, int row, int col) const;
    Place offset() const;  // how far the window moved since the items were made
    void drawScale(const Item& scale);
    int length(const Item& scale) const { return scale.kind == Kind::VerticalScale ? scale.rows : scale.cols; }

    Toolkit& tk_;
    int handler_ = 0;  // our mouse handler in the toolkit
    std::vector<Item> items_;
    Place origin_{0, 0};  // the window's corner when the first item was made
    int nextHandle_ = 1;
    int entry_ = 0;
    int percent_ = 0;
    int lastRow_ = 0, lastCol_ = 0;
    int steps_ = 1;
    int held_ = 0;  // the item the left button went down on, followed by drags
};

}  // namespace toolkit
