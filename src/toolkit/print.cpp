// Printing: no cursor move, no wrap; cells past the screen's edge are dropped.
#include "toolkit/toolkit.h"

namespace toolkit {

void Toolkit::PRINTF(int row, int col, std::string_view text, std::uint8_t attr) { screen().write(row, col, text, attr); }

// `width` cells from character `start` (1-based) on; cells past the end of the text are blank.
void Toolkit::PRINTFM(int row, int col, std::string_view text, int start, int width, std::uint8_t attr) {
    if (width <= 0) return;
    const std::size_t from = start > 1 ? static_cast<std::size_t>(start - 1) : 0;
    std::string cells(static_cast<std::size_t>(width), ' ');
    if (from < text.size()) text.substr(from, cells.size()).copy(cells.data(), cells.size());
    screen().write(row, col, cells, attr);
}

void Toolkit::FPRINT(int row, int col, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        screen().setChar(row, col + static_cast<int>(i), static_cast<std::uint8_t>(text[i]));
}

}  // namespace toolkit
