#pragma once
// The open windows, oldest first, each with what it covers, and the drag of the newest one
// by its top line. Internal to toolkit/; windows.cpp draws and moves them.

#include <utility>
#include <vector>

#include "pc/text_screen.h"
#include "toolkit/rect.h"

namespace toolkit {

struct SavedWindow {
    WindowPlace place;
    std::vector<pc::Cell> under;  // what it covers, shadow included
    int cursorRow, cursorCol;
    bool cursorVisible;
    bool movable;
};

class WindowStack {
public:
    static constexpr int kMaxWindows = 50;

    int count() const { return static_cast<int>(windows_.size()); }
    bool empty() const { return windows_.empty(); }
    bool full() const { return count() >= kMaxWindows; }
    SavedWindow& newest() { return windows_.back(); }
    const SavedWindow& newest() const { return windows_.back(); }
    void push(SavedWindow window) { windows_.push_back(std::move(window)); }
    void pop() { windows_.pop_back(); }
    void clear() { windows_.clear(); }
    const std::vector<SavedWindow>& all() const { return windows_; }

private:
    std::vector<SavedWindow> windows_;
};

// The left button holds the newest window by its top line at row/col.
struct WindowGrab {
    bool active = false;
    int row = 0, col = 0;
};

}  // namespace toolkit
