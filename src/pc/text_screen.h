#pragma once
// The 80 x 25 colour text screen of the PC, kept in memory. Cells hold a code page 437
// character and an attribute byte (background * 16 + foreground). Rows and columns count
// from 1; writes outside the screen are dropped (text never wraps).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pc {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;

// Screen rows from top to bottom, both included.
struct RowSpan {
    int top = 1;
    int bottom = kRows;
    bool operator==(const RowSpan&) const = default;
};

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
    bool operator==(const Cell&) const = default;
};

class TextScreen {
public:
    static bool inside(int row, int col) { return row >= 1 && row <= kRows && col >= 1 && col <= kColumns; }

    Cell cell(int row, int col) const;
    void setCell(int row, int col, Cell cell);
    void setChar(int row, int col, std::uint8_t ch);  // keeps the cell's attribute

    // Writes text (code page 437) from row/col on; cells past column 80 are dropped.
    void write(int row, int col, std::string_view text, std::uint8_t attr);
    // `len` characters of the row from col on (code page 437).
    std::string text(int row, int col, int len) const;
    std::uint8_t attr(int row, int col) const { return cell(row, col).attr; }

    void setCursor(int row, int col) { cursorRow_ = row; cursorCol_ = col; }
    int cursorRow() const { return cursorRow_; }
    int cursorCol() const { return cursorCol_; }
    void showCursor(bool visible) { cursorVisible_ = visible; }
    bool cursorVisible() const { return cursorVisible_; }

    // Blink mode: off = attribute bit 7 selects a bright background, on = it blinks.
    void setBlink(bool on) { blink_ = on; }
    bool blink() const { return blink_; }

    // The rows of the newest open window that reaches above row 3 (one covering the whole
    // screen aside): a terminal too short for the screen shows as much of it as it can
    // (screen_placement.h).
    void setHighWindow(std::optional<RowSpan> rows) { highWindow_ = rows; }
    std::optional<RowSpan> highWindow() const { return highWindow_; }

    bool operator==(const TextScreen&) const = default;

private:
    std::array<Cell, kRows * kColumns> cells_{};
    int cursorRow_ = 1;
    int cursorCol_ = 1;
    bool cursorVisible_ = false;
    bool blink_ = false;
    std::optional<RowSpan> highWindow_;
};

}  // namespace pc
