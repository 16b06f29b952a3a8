/*
 * Checks the window stack and the printing calls by comparing single cells of the toolkit's
 * screen, with rows and columns counted from 1. Opening a window draws over the screen and closing
 * the newest one gives back what lay beneath, so several tests copy the screen first and expect an
 * equal one at the end. The movable window tests also script a drag, which takes effect only when
 * MKINP reads it. The last test follows the row span that the screen reports for high windows.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/rig.h"

namespace {

// Gives the character alone, so that frame checks do not depend on the colour.
std::uint8_t ch(const pc::TextScreen& s, int row, int col) { return s.cell(row, col).ch; }

TEST(Windows, OpenDrawsFrameInteriorAndShadowAndCloseRestoresEverything) {
    rig::Rig r;
    toolkit::Toolkit& tk = r.tk();
    tk.WFILLSCREEN(0x17);
    tk.PRINTF(12, 30, "xy", 0x4E);  // under the shadow's bottom row
    // A copy, taken after the background and the text are in place, while s below is a reference
    // and follows later changes.
    const pc::TextScreen before = tk.screen();

    // Row, column, height and width come first, so the window covers rows 5 to 11 and columns 10
    // to 29. Then follow the colour, the frame (0 none, 1 single, 2 double) and the shadow.
    ASSERT_TRUE(tk.OPENWINDOW(5, 10, 7, 20, 0x5F, 2, 2));
    const pc::TextScreen& s = tk.screen();
    EXPECT_EQ(ch(s, 5, 10), 0xC9);
    EXPECT_EQ(ch(s, 5, 29), 0xBB);
    EXPECT_EQ(ch(s, 11, 10), 0xC8);
    EXPECT_EQ(ch(s, 11, 29), 0xBC);
    EXPECT_EQ(ch(s, 5, 15), 0xCD);
    EXPECT_EQ(ch(s, 8, 10), 0xBA);
    EXPECT_EQ(s.cell(8, 15), (pc::Cell{' ', 0x5F}));
    EXPECT_EQ(s.attr(5, 10), 0x5F);
    // The shadow: two columns right from one row down, and the row below shifted by two;
    // the covered characters stay.
    EXPECT_EQ(s.cell(5, 30), (pc::Cell{0xB1, 0x17}));
    EXPECT_EQ(s.cell(6, 30), (pc::Cell{0xB1, 0x08}));
    EXPECT_EQ(s.cell(11, 31), (pc::Cell{0xB1, 0x08}));
    // The shadow changes only the colour: the x printed earlier is still there.
    EXPECT_EQ(s.cell(12, 30), (pc::Cell{'x', 0x08}));
    EXPECT_EQ(s.cell(12, 12), (pc::Cell{0xB1, 0x08}));
    EXPECT_EQ(s.cell(12, 11), (pc::Cell{0xB1, 0x17}));
    EXPECT_EQ(s.cell(6, 32), (pc::Cell{0xB1, 0x17}));

    // It covers rows 8 to 12 and columns 20 to 49 and so overlaps the first window. The saved
    // cells therefore have to be put back newest first to arrive at the original screen.
    ASSERT_TRUE(tk.OPENWINDOW(8, 20, 5, 30, 0x70, 1, 2));  // over the first and its shadow
    EXPECT_EQ(ch(s, 8, 20), 0xDA);
    EXPECT_EQ(ch(s, 12, 49), 0xD9);
    EXPECT_EQ(ch(s, 10, 49), 0xB3);
    EXPECT_EQ(ch(s, 8, 30), 0xC4);
    EXPECT_EQ(tk.windowCount(), 2);
    tk.CLOSEWINDOW();
    tk.CLOSEWINDOW();
    EXPECT_EQ(tk.windowCount(), 0);
    EXPECT_EQ(tk.screen(), before);
}

TEST(Windows, NoFrameNoShadowAndClippingAtTheScreenEdge) {
    rig::Rig r;
    toolkit::Toolkit& tk = r.tk();
    tk.WFILLSCREEN(0x17);
    const pc::TextScreen before = tk.screen();
    // Height 10 and width 20 would reach row 29 and column 89. The window opens all the same, and
    // only the part up to 25, 80 is drawn.
    ASSERT_TRUE(tk.OPENWINDOW(20, 70, 10, 20, 0x30, 0, 0));
    EXPECT_EQ(tk.screen().cell(20, 70), (pc::Cell{' ', 0x30}));
    EXPECT_EQ(tk.screen().cell(25, 80), (pc::Cell{' ', 0x30}));
    EXPECT_EQ(tk.screen().cell(21, 69), (pc::Cell{0xB1, 0x17}));
    tk.CLOSEWINDOW();
    EXPECT_EQ(tk.screen(), before);
}

TEST(Windows, AtMostFiftyOpen) {
    rig::Rig r;
    toolkit::Toolkit& tk = r.tk();
    // The positions keep all fifty windows within the screen, so the refusal of the next one comes
    // from the number open.
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(tk.OPENWINDOW(1 + i % 20, 1 + i, 3, 10, 0x17, 1, 0));
    EXPECT_FALSE(tk.OPENWINDOW(1, 1, 3, 10, 0x17, 1, 0));
    EXPECT_EQ(tk.windowCount(), 50);
    // The argument is the number of windows that stay open.
    tk.closeWindowsAbove(1);
    EXPECT_EQ(tk.windowCount(), 1);
}

TEST(Windows, GuardClosesItsWindowAndThoseAboveOnEveryWayOut) {
    rig::Rig r;
    toolkit::Toolkit& tk = r.tk();
    tk.WFILLSCREEN(0x17);
    const pc::TextScreen before = tk.screen();
    // Unwinding destroys the guard before the exception is caught outside the block. The inner
    // window has no guard of its own and goes because it lies above the outer one.
    EXPECT_THROW(
        {
            toolkit::Window outer(tk, 3, 3, 10, 40, 0x5F, 1, 2);
            tk.OPENWINDOW(5, 5, 4, 10, 0x1F, 2, 0);  // left open by mistake
            throw std::runtime_error("failure inside a dialogue");
        },
        std::runtime_error);
    EXPECT_EQ(tk.windowCount(), 0);
    EXPECT_EQ(tk.screen(), before);
}

TEST(Windows, TitleInTheTopFrameLine) {
    rig::Rig r;
    toolkit::Toolkit& tk = r.tk();
    tk.OPENWINDOW(3, 6, 19, 70, 0x31, 1, 2);
    tk.TITLEWINDOW(2, " DATEI-SUCHE ", 0x3F);
    EXPECT_EQ(tk.screen().text(3, 34, 13), " DATEI-SUCHE ");  // 6 + (70 - 13) / 2
    EXPECT_EQ(tk.screen().attr(3, 34), 0x3F);
    // The title replaces only its own 13 cells; the frame line goes on right beside it.
    EXPECT_EQ(tk.screen().cell(3, 33).ch, 0xC4);
}

TEST(Printing, PrintfmShowsWidthCellsFromStartAndFprintKeepsColours) {
    rig::Rig r;
    toolkit::Toolkit& tk = r.tk();
    // Printing starts at the third character, counted from 1, and fills six cells: "cdef" and two
    // blanks in columns 3 to 8. Column 9 stays untouched, as its colour shows.
    tk.PRINTFM(2, 3, "abcdef", 3, 6, 0x30);
    EXPECT_EQ(tk.screen().text(2, 3, 7), "cdef  \x20");
    EXPECT_EQ(tk.screen().attr(2, 8), 0x30);
    EXPECT_EQ(tk.screen().attr(2, 9), 0x07);
    tk.FPRINT(2, 3, "XY");
    EXPECT_EQ(tk.screen().cell(2, 3), (pc::Cell{'X', 0x30}));
    tk.WFILLSCREEN(0x17);
    EXPECT_EQ(tk.screen().cell(25, 80), (pc::Cell{0xB1, 0x17}));
}

}  // namespace

namespace {

TEST(Windows, AMovableWindowFollowsADragOfItsTopLineWithShadowAndButtons) {
    rig::Rig r;
    toolkit::Toolkit& tk = r.tk();
    tk.WFILLSCREEN(0x17);
    const pc::TextScreen before = tk.screen();
    tk.OPENWINDOW(3, 6, 10, 30, 0x31, 1, 2);
    tk.WPREPMOVE();
    tk.MBOX2(5, 8, "^O^k", pc::key::Enter);
    r.mouse(pc::MouseAction::Press, 3, 20);
    r.mouse(pc::MouseAction::Drag, 5, 24);
    r.mouse(pc::MouseAction::Release, 5, 24);
    r.click(7, 13);  // the button, moved two rows down and four columns right
    std::uint16_t moved = 0, clicked = 0;
    r.runUntilScriptEnds([&] {
        // The press, drag and release together give one kWindowMoved, so the second call already
        // gets the click.
        moved = tk.MKINP();
        clicked = tk.MKINP();
    });
    EXPECT_EQ(moved, toolkit::Toolkit::kWindowMoved);
    EXPECT_EQ(clicked, pc::key::Enter);
    int row = 3, col = 6;
    // Row and column go in as the old position and come back as the new one. Asked again with the
    // new position, the call reports no move.
    EXPECT_TRUE(tk.MOVEWINDOW(row, col));
    EXPECT_EQ(row, 5);
    EXPECT_EQ(col, 10);
    EXPECT_FALSE(tk.MOVEWINDOW(row, col));

    const pc::TextScreen& s = tk.screen();
    EXPECT_EQ(s.cell(5, 10), (pc::Cell{0xDA, 0x31}));
    EXPECT_EQ(s.cell(3, 6), (pc::Cell{0xB1, 0x17}));   // the old place is given back
    // The moved window ends at column 10 + 30 - 1 = 39, and its shadow starts beside that, one row
    // below the top.
    EXPECT_EQ(s.cell(6, 40), (pc::Cell{0xB1, 0x08}));  // the shadow went along
    EXPECT_EQ(s.cell(4, 36), (pc::Cell{0xB1, 0x17}));
    // The button's corner went from 5, 8 to 7, 12 and its text sits one row and two columns
    // further in. The carets of the label are not shown.
    EXPECT_EQ(s.text(8, 14, 2), "Ok");
    tk.CLOSEWINDOW();
    // Closing after a move has to give back the cells under the new place, not those under the old
    // one.
    EXPECT_EQ(tk.screen(), before);
}

// A terminal a row or two short moves its view up while a window reaches above row 3
// (unlike the frame window, which covers the whole screen): the screen names the newest
// such window's rows.
TEST(Windows, TheScreenNamesTheNewestWindowReachingAboveRowThree) {
    rig::Rig r;
    toolkit::Toolkit& tk = r.tk();
    tk.OPENWINDOW(1, 1, 25, 80, 0x75, 1, 0);  // the frame
    EXPECT_EQ(tk.screen().highWindow(), std::nullopt);
    tk.OPENWINDOW(1, 1, 24, 80, 0x31, 1, 0);  // the zoomed viewer
    EXPECT_EQ(tk.screen().highWindow(), (pc::RowSpan{1, 24}));
    tk.OPENWINDOW(17, 4, 8, 74, 0x5F, 1, 0);  // a dialogue over it: the viewer still reaches highest
    EXPECT_EQ(tk.screen().highWindow(), (pc::RowSpan{1, 24}));
    // Rows 2 to 23, from 2 + 22 - 1. This window is newer than the viewer and also starts above
    // row 3, so its span takes over.
    tk.OPENWINDOW(2, 2, 22, 78, 0x31, 2, 2);  // the help
    EXPECT_EQ(tk.screen().highWindow(), (pc::RowSpan{2, 23}));
    tk.CLOSEWINDOW();
    tk.CLOSEWINDOW();
    tk.CLOSEWINDOW();
    // The frame is still open here, but as it covers all 25 rows it does not count.
    EXPECT_EQ(tk.screen().highWindow(), std::nullopt);

    // Row 3 itself is not above row 3, so this window counts only after the drag has taken it
    // higher.
    tk.OPENWINDOW(3, 6, 10, 30, 0x31, 1, 2);
    EXPECT_EQ(tk.screen().highWindow(), std::nullopt);
    tk.WPREPMOVE();
    r.mouse(pc::MouseAction::Press, 3, 20);
    r.mouse(pc::MouseAction::Drag, 1, 20);
    r.mouse(pc::MouseAction::Release, 1, 20);
    // The returned key does not matter here; the call is needed because reading the drag is what
    // moves the window.
    r.runUntilScriptEnds([&] { tk.MKINP(); });
    EXPECT_EQ(tk.screen().highWindow(), (pc::RowSpan{1, 10}));  // dragged up to row 1
    tk.CLOSEWINDOW();
    EXPECT_EQ(tk.screen().highWindow(), std::nullopt);
}

}  // namespace
