#pragma once
// Places on the screen: a rectangle of cells, and a window's place with its shadow. Rows
// and columns count from 1.

namespace toolkit {

struct Rect {
    int row = 1, col = 1, rows = 0, cols = 0;
    bool contains(int r, int c) const { return r >= row && r < row + rows && c >= col && c < col + cols; }
};

// A window's place, frame included, and its shadow (0 none; even: two columns to the right
// and one row below; odd: two columns to the left).
struct WindowPlace : Rect {
    int shadow = 0;
};

}  // namespace toolkit
