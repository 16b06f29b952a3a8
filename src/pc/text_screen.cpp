#include "pc/text_screen.h"

namespace pc {

namespace {
std::size_t indexOf(int row, int col) { return static_cast<std::size_t>((row - 1) * kColumns + (col - 1)); }
}  // namespace

Cell TextScreen::cell(int row, int col) const {
    if (!inside(row, col)) return Cell{};
    return cells_[indexOf(row, col)];
}

void TextScreen::setCell(int row, int col, Cell cell) {
    if (inside(row, col)) cells_[indexOf(row, col)] = cell;
}

void TextScreen::setChar(int row, int col, std::uint8_t ch) {
    if (inside(row, col)) cells_[indexOf(row, col)].ch = ch;
}

void TextScreen::write(int row, int col, std::string_view text, std::uint8_t attr) {
    for (std::size_t i = 0; i < text.size(); ++i)
        setCell(row, col + static_cast<int>(i), Cell{static_cast<std::uint8_t>(text[i]), attr});
}

std::string TextScreen::text(int row, int col, int len) const {
    std::string out;
    for (int i = 0; i < len; ++i) out.push_back(static_cast<char>(cell(row, col + i).ch));
    return out;
}

}  // namespace pc
