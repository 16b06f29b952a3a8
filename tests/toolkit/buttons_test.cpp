/*
 * Checks the buttons MBOX2 (raised) and MBOX (flat), and the input calls MKINP and MINSTAT that
 * turn clicks on them into key codes. Drawing a button also registers its area with a key; a press
 * and release inside it makes MKINP return that key as if it had been typed. Areas and mouse
 * handlers belong to the window level on which they were made, and only the topmost level gets the
 * mouse. The tests queue the events first, then call the input function inside runUntilScriptEnds.
 */
#include <gtest/gtest.h>

#include "pc/input.h"
#include "support/rig.h"

namespace {

// Queued behind clicks that should yield nothing: if MKINP returns this key, the click before it
// was passed over.
constexpr std::uint16_t kKeyX = 0x2D78;  // some key that is not on a button

TEST(Buttons, RaisedButtonTakesItsColoursFromTheBackground) {
    rig::Rig r;
    toolkit::Toolkit& tk = r.tk();
    tk.OPENWINDOW(1, 1, 25, 80, 0x75, 1, 0);
    // A caret makes the character after it hot and takes no cell itself, so these eight bytes show
    // as four letters.
    tk.MBOX2(14, 4, "^E^N^D^E", pc::key::Esc);
    // A reference to the live screen, so the second button drawn further down is seen through it
    // too.
    const pc::TextScreen& s = tk.screen();
    // 8 columns: visible text + 4; the text on the middle row, 2 columns in.
    EXPECT_EQ(s.cell(14, 4), (pc::Cell{0xDA, 0x7F}));
    EXPECT_EQ(s.cell(14, 6), (pc::Cell{0xC4, 0x7F}));
    EXPECT_EQ(s.cell(15, 4), (pc::Cell{0xB3, 0x7F}));
    EXPECT_EQ(s.cell(15, 5), (pc::Cell{' ', 0x70}));
    EXPECT_EQ(s.text(15, 6, 4), "ENDE");
    EXPECT_EQ(s.attr(15, 6), 0x7F);
    EXPECT_EQ(s.cell(15, 11), (pc::Cell{0xB3, 0x78}));
    EXPECT_EQ(s.cell(16, 7), (pc::Cell{0xC4, 0x78}));
    EXPECT_EQ(s.cell(16, 11), (pc::Cell{0xD9, 0x78}));
    // The first cell to the right of the button, columns 4 to 11, keeps the window's own colour.
    EXPECT_EQ(s.cell(15, 12), (pc::Cell{' ', 0x75}));

    tk.MBOX2(3, 34, "^<^F^9^> Ziel", pc::key::F9);
    EXPECT_EQ(s.text(4, 36, 10), "<F9> Ziel ");
    EXPECT_EQ(s.attr(4, 39), 0x7F);  // '>' is hot
    EXPECT_EQ(s.attr(4, 40), 0x70);  // the blank after it is not
}

TEST(Buttons, FlatButtonWithShadow) {
    rig::Rig r;
    toolkit::Toolkit& tk = r.tk();
    tk.OPENWINDOW(1, 1, 25, 80, 0x75, 1, 0);
    tk.MBOX(23, 36, "^A^l^t^+^X ABBRUCH", 0x2D00);
    const pc::TextScreen& s = tk.screen();
    // The 13 visible characters get a blank on each side, which makes the face 15 columns wide, 36
    // to 50.
    EXPECT_EQ(s.text(23, 36, 15), " Alt+X ABBRUCH ");
    EXPECT_EQ(s.attr(23, 37), 0x2E);
    EXPECT_EQ(s.attr(23, 43), 0x20);
    // The shadow lies one column to the right and half a row down: a lower half block beside the
    // face, upper half blocks in the row below from column 37 to 51.
    EXPECT_EQ(s.cell(23, 51), (pc::Cell{0xDC, 0x70}));
    EXPECT_EQ(s.cell(24, 37), (pc::Cell{0xDF, 0x70}));
    EXPECT_EQ(s.cell(24, 51), (pc::Cell{0xDF, 0x70}));
}

struct ClickCase {
    const char* name;
    int row, col;
    std::uint16_t expected;
};

void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class ButtonClick : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ButtonClick, AReleasedClickInsideYieldsTheKeyAndBesideItNothing) {
    const ClickCase& c = GetParam();
    rig::Rig r;
    toolkit::Toolkit& tk = r.tk();
    // The text has 26 visible characters, and 26 + 4 makes 30 columns; the rows are 3 to 5. The
    // cases take two corners, the text, and the cells just outside.
    tk.MBOX2(3, 4, "^<^F^1^0^> CD-ROM-Laufwerk = E:", pc::key::F10);  // columns 4 to 33
    r.click(c.row, c.col);
    r.press(kKeyX);
    std::uint16_t key = 0;
    r.runUntilScriptEnds([&] { key = tk.MKINP(); });
    EXPECT_EQ(key, c.expected);
    EXPECT_EQ(tk.LASTKEYX(), c.expected);
    // True only when the key came from the mouse, which tells a click on the button from the same
    // key typed.
    EXPECT_EQ(tk.mouseSelect(), c.expected == pc::key::F10);
}

INSTANTIATE_TEST_SUITE_P(Buttons, ButtonClick,
                         ::testing::Values(ClickCase{"top_left", 3, 4, pc::key::F10}, ClickCase{"bottom_right", 5, 33, pc::key::F10},
                                           ClickCase{"text", 4, 10, pc::key::F10}, ClickCase{"right_of_it", 4, 34, kKeyX},
                                           ClickCase{"below_it", 6, 4, kKeyX}, ClickCase{"left_of_it", 4, 3, kKeyX}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Buttons, PressOnTheButtonReleasedElsewhereIsNoClick) {
    rig::Rig r;
    toolkit::Toolkit& tk = r.tk();
    tk.MBOX2(3, 4, "^O^k", pc::key::Enter);
    r.mouse(pc::MouseAction::Press, 4, 5);
    r.mouse(pc::MouseAction::Release, 10, 50);
    r.press(kKeyX);
    std::uint16_t key = 0;
    r.runUntilScriptEnds([&] { key = tk.MKINP(); });
    EXPECT_EQ(key, kKeyX);
    // The position follows the release even though no button was hit.
    EXPECT_EQ(tk.mouseRow(), 10);
    EXPECT_EQ(tk.mouseCol(), 50);
    EXPECT_FALSE(tk.mousePressed());
}

TEST(Buttons, ARedrawnButtonReplacesItsAreaAndTheLimitIsAHundred) {
    rig::Rig r;
    toolkit::Toolkit& tk = r.tk();
    const int first = tk.MBOX2(6, 34, "^<^F^7^> Geladenes CD-Archiv = *LEER*", pc::key::F7);
    // The same top left corner means the same button: it keeps its number and takes the new text
    // and key instead of using up another number.
    EXPECT_EQ(tk.MBOX2(6, 34, "^<^F^7^> X", 0x1E00), first);
    r.click(7, 40);  // inside the old, wider button only: no area any more
    r.click(7, 36);
    std::uint16_t key = 0;
    r.runUntilScriptEnds([&] { key = tk.MKINP(); });
    EXPECT_EQ(key, 0x1E00);

    // One number is already in use, so these 99 buttons fill the table up to 100. Row and column
    // together differ for each i, so none of them counts as a redraw of another.
    for (int i = 2; i <= 100; ++i) ASSERT_EQ(tk.MBOX2(1 + i % 25, 1 + i / 25, "x", 1), i);
    // A full table gives 0 instead of a number; once number 50 is removed, the next button gets
    // exactly that one.
    EXPECT_EQ(tk.MBOX2(24, 70, "x", 1), 0);
    tk.removeArea(50);
    EXPECT_EQ(tk.MBOX2(24, 70, "x", 1), 50);
}

TEST(Buttons, OnlyTheTopmostWindowLevelIsLiveAndItsAreasGoWithIt) {
    rig::Rig r;
    toolkit::Toolkit& tk = r.tk();
    tk.OPENWINDOW(1, 1, 25, 80, 0x75, 1, 0);
    tk.MBOX2(3, 4, "^<^F^1^0^>", pc::key::F10);
    tk.OPENWINDOW(10, 10, 10, 40, 0x5F, 2, 2);
    tk.MBOX2(12, 12, "^O^k", pc::key::Enter);
    r.click(4, 6);    // the menu button under the window level: dead
    r.click(13, 14);  // the window's own button
    std::uint16_t key = 0;
    r.runUntilScriptEnds([&] { key = tk.MKINP(); });
    EXPECT_EQ(key, pc::key::Enter);

    // The same two clicks in the other order: the place that was live is now dead, and the menu
    // button below answers again.
    tk.CLOSEWINDOW();
    r.click(13, 14);  // the window's button went with it
    r.click(4, 6);
    r.runUntilScriptEnds([&] { key = tk.MKINP(); });
    EXPECT_EQ(key, pc::key::F10);
}

TEST(Input, MinstatDoesNotWaitAndReportsOnlyKeysAndClicks) {
    rig::Rig r;
    toolkit::Toolkit& tk = r.tk();
    tk.MBOX2(3, 4, "^<^F^8^>", pc::key::F8);
    bool pending = true;
    // With an empty script a single poll finds nothing and returns, so this run ends by itself; a
    // wait here would end the script instead.
    r.runUntilScriptEnds([&] { pending = tk.MINSTAT(); });
    EXPECT_FALSE(pending);

    r.mouse(pc::MouseAction::Press, 20, 20);
    r.mouse(pc::MouseAction::Drag, 21, 22);
    r.runUntilScriptEnds([&] { pending = tk.MINSTAT(); });
    EXPECT_FALSE(pending);
    // The press and the drag were consumed without counting as input, but they did update the
    // button state and the position.
    EXPECT_TRUE(tk.mousePressed());
    EXPECT_EQ(tk.mouseRow(), 21);
    EXPECT_EQ(tk.mouseCol(), 22);

    r.mouse(pc::MouseAction::Release, 21, 22);
    r.click(4, 5);
    r.press(kKeyX);
    std::uint16_t first = 0, second = 0;
    r.runUntilScriptEnds([&] {
        // MINSTAT passes over the stray release and finds the click, but leaves its key for the
        // MKINP that follows; otherwise first would be kKeyX.
        pending = tk.MINSTAT();
        first = tk.MKINP();
        second = tk.MKINP();
    });
    EXPECT_TRUE(pending);
    EXPECT_EQ(first, pc::key::F8);
    EXPECT_EQ(second, kKeyX);
    EXPECT_FALSE(tk.mouseSelect());
}

TEST(Input, MouseEventsBesideTheAreasGoToTheTopmostHandler) {
    rig::Rig r;
    toolkit::Toolkit& tk = r.tk();
    std::vector<pc::MouseAction> seen;
    tk.addMouseHandler([&](const pc::MouseEvent& e) -> std::uint16_t {
        seen.push_back(e.action);
        // A handler's return value is the key MKINP delivers; 0 means none, and MKINP goes on to
        // the next event.
        return e.action == pc::MouseAction::Release ? pc::key::Up : 0;
    });
    tk.OPENWINDOW(5, 5, 5, 20, 0x1F, 1, 0);
    const int inner = tk.addMouseHandler([](const pc::MouseEvent&) -> std::uint16_t { return pc::key::Down; });
    r.click(20, 20);
    std::uint16_t key = 0;
    r.runUntilScriptEnds([&] { key = tk.MKINP(); });
    EXPECT_EQ(key, pc::key::Down);
    EXPECT_TRUE(tk.mouseSelect());

    tk.removeMouseHandler(inner);
    r.click(20, 20);  // no handler on this level: ignored
    r.press(kKeyX);
    r.runUntilScriptEnds([&] { key = tk.MKINP(); });
    EXPECT_EQ(key, kKeyX);
    // The handler registered before the window was opened has seen none of the clicks, not even
    // after the inner one was removed.
    EXPECT_TRUE(seen.empty());

    tk.CLOSEWINDOW();
    r.mouse(pc::MouseAction::Drag, 2, 2);
    r.mouse(pc::MouseAction::Release, 2, 2);
    r.runUntilScriptEnds([&] { key = tk.MKINP(); });
    EXPECT_EQ(key, pc::key::Up);
    EXPECT_EQ(seen, (std::vector{pc::MouseAction::Drag, pc::MouseAction::Release}));
}

}  // namespace
