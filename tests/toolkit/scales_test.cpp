/*
 * Checks scales and clickable areas by placing them on the rig's screen and feeding scripted mouse
 * events to MKINP. MKINP turns an event into an ordinary key or into kMouseItemKey; in the second
 * case MouseItems tells which item was hit and where. The items are registered before the script
 * runs, and their numbers follow the order of registration. The last test covers two text helpers
 * that need no rig.
 */
#include <gtest/gtest.h>

#include <string>

#include "pc/input.h"
#include "support/rig.h"
#include "toolkit/scales.h"
#include "toolkit/text.h"

namespace {

using toolkit::kMouseItemKey;
using toolkit::ScaleDirection;

// Queued behind a mouse event, this key is what MKINP returns when the event itself means nothing.
constexpr std::uint16_t kKeyX = 0x2D78;

TEST(Scales, AScaleShowsArrowsPatternAndPointer) {
    rig::Rig r;
    toolkit::Toolkit& tk = r.tk();
    toolkit::MouseItems items(tk);
    // Length 14 from row 4 covers rows 4 to 17 including both arrows, which leaves twelve pattern
    // cells. The horizontal scale of 15 covers columns 55 to 69 and has thirteen.
    const int vertical = items.MSCALE(4, 75, 14, ScaleDirection::Vertical);
    const int horizontal = items.MSCALE(21, 55, 15, ScaleDirection::Horizontal);
    const pc::TextScreen& s = tk.screen();
    EXPECT_EQ(s.cell(4, 75), (pc::Cell{0x1E, 0x08}));   // ▲
    EXPECT_EQ(s.cell(10, 75), (pc::Cell{0xB1, 0x08}));  // ▒
    EXPECT_EQ(s.cell(17, 75), (pc::Cell{0x1F, 0x08}));  // ▼
    EXPECT_EQ(s.cell(21, 55), (pc::Cell{0x11, 0x08}));  // ◄
    EXPECT_EQ(s.cell(21, 69), (pc::Cell{0x10, 0x08}));  // ►

    // The pattern runs from row 5 to row 16: 0 % on its first cell, 100 % on its last.
    items.MSPOINTER(vertical, 0);
    EXPECT_EQ(s.cell(5, 75), (pc::Cell{0x12, 0x1E}));
    items.MSPOINTER(vertical, 100);
    // Moving the pointer puts the pattern back on the cell it leaves.
    EXPECT_EQ(s.cell(5, 75), (pc::Cell{0xB1, 0x08}));
    EXPECT_EQ(s.cell(16, 75), (pc::Cell{0x12, 0x1E}));
    items.MSPOINTER(horizontal, 50);
    EXPECT_EQ(s.cell(21, 62), (pc::Cell{0x1D, 0x1E}));  // the middle of columns 56 to 68
}

// The entry numbers hold only for the order in which the test registers its items, so a new item
// belongs behind the existing three.
struct MouseCase {
    const char* name;
    pc::MouseAction action;
    int row, col, button;
    std::uint16_t key;  // what MKINP reports
    int entry;          // 1 vertical scale, 2 horizontal scale, 3 text area, 0 none
    int percent;        // of the entry, when it is a scale
};

void PrintTo(const MouseCase& c, std::ostream* os) { *os << c.name; }

class MouseOnItems : public ::testing::TestWithParam<MouseCase> {};

TEST_P(MouseOnItems, EachEventStandsForAKeyOrAnItem) {
    const MouseCase& c = GetParam();
    rig::Rig r;
    toolkit::Toolkit& tk = r.tk();
    toolkit::MouseItems items(tk);
    // The table refers to the items by these numbers, so a different numbering stops the test here
    // instead of failing case after case.
    ASSERT_EQ(items.MSCALE(4, 75, 14, ScaleDirection::Vertical), 1);
    ASSERT_EQ(items.MSCALE(21, 55, 15, ScaleDirection::Horizontal), 2);
    ASSERT_EQ(items.MDEFACTION(4, 8, 17, 66), 3);
    r.mouse(c.action, c.row, c.col, c.button);
    r.press(kKeyX);
    std::uint16_t key = 0;
    r.runUntilScriptEnds([&] { key = tk.MKINP(); });
    EXPECT_EQ(key, c.key);
    // The flag is set for keys made from mouse events too, such as Esc from the right button or Up
    // from the wheel, but not for the scripted key.
    EXPECT_EQ(tk.mouseSelect(), c.key != kKeyX);
    // An arrow of a scale reports its arrow key and entry 0; only the pattern between the arrows
    // counts as the scale itself.
    EXPECT_EQ(items.MENTRY(), c.entry);
    if (c.entry == 1 || c.entry == 2) {
        EXPECT_EQ(items.MSPERCENT(c.entry), c.percent);
    }
    if (c.entry == 3) {
        int row = 0, col = 0;
        items.MGETPOS(row, col);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(col, c.col);
    }
    // A wheel event stands for three steps of its key, anything else for one.
    EXPECT_EQ(items.steps(), c.action == pc::MouseAction::WheelUp || c.action == pc::MouseAction::WheelDown ? 3 : 1);
}

using A = pc::MouseAction;
// The percentage is the distance from the first pattern cell over the distance to the last. Column
// 62 is six cells past column 56, and 6 * 100 / 12 gives 50; row 16 is eleven past row 5, and 11 *
// 100 / 11 gives 100.
INSTANTIATE_TEST_SUITE_P(
    Scales, MouseOnItems,
    ::testing::Values(MouseCase{"up_arrow", A::Press, 4, 75, 0, pc::key::Up, 0, 0},
                      MouseCase{"down_arrow", A::Press, 17, 75, 0, pc::key::Down, 0, 0},
                      MouseCase{"left_arrow", A::Press, 21, 55, 0, pc::key::Left, 0, 0},
                      MouseCase{"right_arrow", A::Press, 21, 69, 0, pc::key::Right, 0, 0},
                      MouseCase{"vertical_top", A::Press, 5, 75, 0, kMouseItemKey, 1, 0},
                      MouseCase{"vertical_bottom", A::Press, 16, 75, 0, kMouseItemKey, 1, 100},
                                            MouseCase{"horizontal_pattern", A::Press, 21, 62, 0, kMouseItemKey, 2, 50},
                      MouseCase{"text", A::Press, 10, 20, 0, kMouseItemKey, 3, 0},
                      MouseCase{"beside_everything", A::Press, 2, 2, 0, kKeyX, 0, 0},
                      MouseCase{"right_button_is_esc", A::Press, 2, 2, 2, pc::key::Esc, 0, 0},
                      MouseCase{"wheel_up", A::WheelUp, 10, 20, 0, pc::key::Up, 0, 0},
                      MouseCase{"wheel_down", A::WheelDown, 2, 2, 0, pc::key::Down, 0, 0},
                      MouseCase{"release_means_nothing", A::Release, 10, 20, 0, kKeyX, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Scales, ADragThatBeganOnThePatternFollowsItPastTheEnd) {
    rig::Rig r;
    toolkit::Toolkit& tk = r.tk();
    toolkit::MouseItems items(tk);
    const int vertical = items.MSCALE(4, 75, 14, ScaleDirection::Vertical);
    r.mouse(A::Press, 8, 75);
    // Both the row and the column are off the scale. The drag still belongs to it because the
    // press was on its pattern, and the value stops at 100.
    r.mouse(A::Drag, 24, 40);
    r.runUntilScriptEnds([&] {
        EXPECT_EQ(tk.MKINP(), kMouseItemKey);
        // Three cells past the first out of eleven: 300 / 11, rounded down.
        EXPECT_EQ(items.MSPERCENT(vertical), 27);  // row 8 is the fourth of twelve pattern cells
        EXPECT_EQ(tk.MKINP(), kMouseItemKey);
        EXPECT_EQ(items.MSPERCENT(vertical), 100);
        // The script holds no release, so the button still counts as held.
        EXPECT_TRUE(tk.mousePressed());
    });
}

TEST(Scales, ItemsFollowTheirWindowAndGoWithMkillaction) {
    rig::Rig r;
    toolkit::Toolkit& tk = r.tk();
    tk.OPENWINDOW(3, 6, 19, 70, 0x31, 1, 2);
    tk.WPREPMOVE();
    toolkit::MouseItems items(tk);
    const int area = items.MDEFACTION(4, 8, 17, 66);
    r.mouse(A::Press, 3, 30);  // the top line: drag the window two rows down, three columns right
    r.mouse(A::Drag, 5, 33);
    r.mouse(A::Release, 5, 33);
    r.click(6, 10);  // inside the area's old place, left of its new one
    // The area's corner moved with the window from 4, 8 to 6, 11, so this press hits its first
    // cell while the click before it misses by one column.
    r.mouse(A::Press, 6, 11);
    // Runs between two presses on the same cell, so the first still finds the area and the second
    // does not.
    r.at([&](const pc::TextScreen&) { items.MKILLACTION(7); });
    r.mouse(A::Press, 6, 11);
    r.press(kKeyX);
    r.runUntilScriptEnds([&] {
        EXPECT_EQ(tk.MKINP(), toolkit::Toolkit::kWindowMoved);
        EXPECT_EQ(tk.MKINP(), kMouseItemKey);
        EXPECT_EQ(items.MENTRY(), area);
        EXPECT_EQ(tk.MKINP(), kKeyX);  // without items the press means nothing
    });
}

TEST(Scales, TabsExpandToStopsEveryEightColumns) {
    EXPECT_EQ(toolkit::TABCUT("a\tb"), "a       b");
    // Eight characters end exactly on a stop, so the tab goes on to the next one and gives eight
    // blanks, not none.
    EXPECT_EQ(toolkit::TABCUT("12345678\tx"), "12345678        x");
    EXPECT_EQ(toolkit::TABCUT("\t\t"), std::string(16, ' '));
    EXPECT_EQ(toolkit::TABCUT("no tabs"), "no tabs");
    EXPECT_EQ(toolkit::UINT2STR(0), "0");
    // Two to the power of 32, the first value that does not fit into 32 bits.
    EXPECT_EQ(toolkit::UINT2STR(4294967296ULL), "4294967296");
}

}  // namespace
