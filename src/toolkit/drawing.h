#pragma once
// Drawing pieces the toolkit's operations share: the hot-letter markup and the raised
// three-row button. Internal to toolkit/.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/text_screen.h"

namespace toolkit {

// "^" is not shown and makes the next character hot: "^<^F^1^0^>" shows "<F10>" all hot.
struct HotText {
    std::string visible;
    std::vector<bool> hot;  // one flag per visible character
    int width() const { return static_cast<int>(visible.size()); }
};
HotText parseHotText(std::string_view markup);
void drawHotText(pc::TextScreen& screen, int row, int col, const HotText& text, std::uint8_t attr, std::uint8_t hotAttr);

// The colours of a raised button: face text, hot letters, the lit top and left edge, the
// shaded bottom and right edge.
struct RaisedColours {
    std::uint8_t text, hot, light, dark;
};
// The button takes the background under its top-left corner.
RaisedColours raisedColoursOn(std::uint8_t attrUnder);
// Three rows, visible text + 4 columns; the text on the middle row 2 columns in.
void drawRaisedButton(pc::TextScreen& screen, int row, int col, const HotText& text, const RaisedColours& colours);
inline int raisedButtonWidth(const HotText& text) { return text.width() + 4; }

// Code page 437 box-drawing characters.
namespace glyphs {
inline constexpr std::uint8_t kSingleHorizontal = 0xC4, kSingleVertical = 0xB3;
inline constexpr std::uint8_t kSingleTopLeft = 0xDA, kSingleTopRight = 0xBF, kSingleBottomLeft = 0xC0, kSingleBottomRight = 0xD9;
inline constexpr std::uint8_t kDoubleHorizontal = 0xCD, kDoubleVertical = 0xBA;
inline constexpr std::uint8_t kDoubleTopLeft = 0xC9, kDoubleTopRight = 0xBB, kDoubleBottomLeft = 0xC8, kDoubleBottomRight = 0xBC;
inline constexpr std::uint8_t kShade = 0xB1;
inline constexpr std::uint8_t kLowerHalf = 0xDC, kUpperHalf = 0xDF;
}  // namespace glyphs

}  // namespace toolkit
