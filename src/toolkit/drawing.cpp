/*
 * Turns caret markup into text with one hot flag per character, and builds the raised three-row
 * button from it. The button colours are derived from the attribute already on the screen, so the
 * face blends into its background. The drawing functions only write cells; registering the mouse
 * area is left to the caller.
 */
#include "toolkit/drawing.h"

namespace toolkit {

HotText parseHotText(std::string_view markup) {
    HotText out;
    bool nextHot = false;
    for (char ch : markup) {
        // A caret after a caret is shown itself, and hot: "^^" gives one hot "^". A single caret
        // at the very end adds nothing.
        if (ch == '^' && !nextHot) {
            nextHot = true;
            continue;
        }
        out.visible.push_back(ch);
        out.hot.push_back(nextHot);
        nextHot = false;
    }
    return out;
}

void drawHotText(pc::TextScreen& screen, int row, int col, const HotText& text, std::uint8_t attr, std::uint8_t hotAttr) {
    for (int i = 0; i < text.width(); ++i) {
        const auto ch = static_cast<std::uint8_t>(text.visible[static_cast<std::size_t>(i)]);
        screen.setCell(row, col + i, pc::Cell{ch, text.hot[static_cast<std::size_t>(i)] ? hotAttr : attr});
    }
}

RaisedColours raisedColoursOn(std::uint8_t attrUnder) {
    // The high four bits are the background. An attribute of 0x17 gives 1, which counts as dark:
    // text 0x17, hot 0x1E, light edge 0x1F, shaded edge 0x18.
    const std::uint8_t background = attrUnder >> 4;
    const auto on = [background](int foreground) { return static_cast<std::uint8_t>(background << 4 | foreground); };
    // Dark backgrounds get light text, so that every button stays readable.
    const bool dark = background == 0 || background == 1 || background == 4 || background == 5 || background == 8;
    // Backgrounds 0x0F and 0x08 get other foregrounds where the usual one would equal the
    // background and vanish.
    return RaisedColours{
        on(dark ? 0x07 : 0x00),
        on(dark ? 0x0E : (background == 0x0F ? 0x04 : 0x0F)),
        on(background == 0x0F ? 0x07 : 0x0F),
        on(background == 0x08 ? 0x00 : 0x08),
    };
}

void drawRaisedButton(pc::TextScreen& screen, int row, int col, const HotText& text, const RaisedColours& colours) {
    using namespace glyphs;
    const int width = raisedButtonWidth(text);
    // A text of 4 characters gives width 8 and right = col + 7: text at col + 2 to col + 5, a
    // blank on either side, then the edges.
    const int right = col + width - 1;
    screen.setCell(row, col, {kSingleTopLeft, colours.light});
    for (int c = col + 1; c < right; ++c) screen.setCell(row, c, {kSingleHorizontal, colours.light});
    screen.setCell(row, right, {kSingleTopRight, colours.dark});

    screen.setCell(row + 1, col, {kSingleVertical, colours.light});
    screen.setCell(row + 1, col + 1, {' ', colours.text});
    drawHotText(screen, row + 1, col + 2, text, colours.text, colours.hot);
    screen.setCell(row + 1, right - 1, {' ', colours.text});
    screen.setCell(row + 1, right, {kSingleVertical, colours.dark});

    screen.setCell(row + 2, col, {kSingleBottomLeft, colours.light});
    for (int c = col + 1; c < right; ++c) screen.setCell(row + 2, c, {kSingleHorizontal, colours.dark});
    screen.setCell(row + 2, right, {kSingleBottomRight, colours.dark});
}

}  // namespace toolkit
