#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/menu_buttons.h"
#include "frame/program_state.h"
#include "pc/input.h"
#include "search/viewer.h"
#include "support/rig.h"

using frame::Programm;

namespace {

namespace fs = std::filesystem;
using A = pc::MouseAction;

// "Zeile 1" .. "Zeile n"; line 5 is 60 characters long.
std::vector<std::string> numberedLines(int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) lines.push_back(i == 5 ? std::string(60, 'x') : "Zeile " + std::to_string(i));
    return lines;
}

void showFindeDat(rig::Rig& r, int lines) {
    rig::writeFile(r.file("finde.dat"), rig::crlf(numberedLines(lines)));
    r.runHandler([](Programm& p) { search::showResult(p, "finde.dat"); });
}

// The position mark of the normal window, "┤line:column├────────", as it stands.
std::string markOf(const rig::Rig& r, const std::string& expected, int row = 21, int col = 9) {
    return r.textLike(row, col, expected);
}

TEST(Viewer, OpensTheNormalWindowWithTitleHintAndMark) {
    rig::Rig r;
    r.prepareSecondStart();
    showFindeDat(r, 450);
    EXPECT_EQ(r.screen().cell(3, 6), (pc::Cell{0xDA, 0x31}));
    EXPECT_EQ(r.text(3, 34, 13), " DATEI-SUCHE ");
    EXPECT_EQ(r.attr(3, 34), 0x3F);
    EXPECT_EQ(r.text(4, 8, 8), "Zeile 1 ");
    EXPECT_EQ(r.attr(4, 8), 0x30);
    EXPECT_EQ(r.text(4, 74, 1), " ");  // one blank column before the frame
    EXPECT_EQ(markOf(r, "┤1:1├────────"), "┤1:1├────────");
    EXPECT_EQ(r.attr(21, 9), 0x31);
    EXPECT_EQ(r.text(25, 1, 42), " <F5> FENSTER-ZOOM " + std::string(23, ' '));
    EXPECT_EQ(r.attr(25, 1), 0x75);
    EXPECT_EQ(r.screen().cursorRow(), 4);
    EXPECT_EQ(r.screen().cursorCol(), 8);
    EXPECT_TRUE(r.screen().cursorVisible());
}

TEST(Viewer, MoreThan450LinesAreRefusedWithoutAWindow) {
    rig::Rig r;
    r.prepareSecondStart();
    bool message = false;
    r.at([&](const pc::TextScreen& s) {
        message = rig::findText(s, "Zu viele Fundstellen!") && rig::findText(s, "Bitte wählen Sie gezielter aus");
    });
    r.press(pc::key::Enter);
    showFindeDat(r, 451);
    EXPECT_TRUE(message);
    ASSERT_EQ(r.tones().size(), 2u);
    EXPECT_EQ(r.tones()[0].frequency, 800);
    EXPECT_EQ(r.tones()[1].frequency, 800);
    EXPECT_FALSE(rig::findText(r.tk().screen(), "DATEI-SUCHE"));
    EXPECT_FALSE(rig::findText(r.tk().screen(), "FENSTER-ZOOM"));
}

struct KeysCase {
    const char* name;
    std::vector<std::uint16_t> keys;
    const char* mark;
    const char* topRow;  // the first 8 cells of the first text row
};

void PrintTo(const KeysCase& c, std::ostream* os) { *os << c.name; }

class ViewerKeys : public ::testing::TestWithParam<KeysCase> {};

TEST_P(ViewerKeys, MoveCursorAndView) {
    const KeysCase& c = GetParam();
    rig::Rig r;
    r.prepareSecondStart();
    for (std::uint16_t key : c.keys) r.press(key);
    showFindeDat(r, 100);
    EXPECT_EQ(markOf(r, c.mark), c.mark);
    EXPECT_EQ(r.text(4, 8, 8), c.topRow);
}

namespace k = pc::key;
INSTANTIATE_TEST_SUITE_P(
    Search, ViewerKeys,
    ::testing::Values(KeysCase{"pgdn", {k::PgDn}, "┤18:1├", "Zeile 18"},
                      KeysCase{"pgdn_pgup", {k::PgDn, k::PgUp}, "┤1:1├", "Zeile 1 "},
                      KeysCase{"pgup_stops_at_line_1", {k::Down, k::PgUp}, "┤1:1├", "Zeile 1 "},
                      KeysCase{"ctrl_pgdn_to_the_empty_last_line", {k::CtrlPgDn}, "┤101:1├", "Zeile 85"},
                      KeysCase{"pgdn_stops_at_the_last_line", {k::CtrlPgDn, k::PgUp, k::PgDn, k::PgDn}, "┤101:1├", "        "},
                      KeysCase{"ctrl_pgup", {k::CtrlPgDn, k::CtrlPgUp}, "┤1:1├", "Zeile 1 "},
                      KeysCase{"down_scrolls_at_the_bottom", std::vector<std::uint16_t>(20, k::Down), "┤21:1├", "xxxxxxxx"},
                      KeysCase{"end_behind_the_last_character", {k::Down, k::Down, k::Down, k::Down, k::End}, "┤5:61├", "Zeile 1 "},
                      KeysCase{"home", {k::Down, k::Down, k::Down, k::Down, k::End, k::Home}, "┤5:1├", "Zeile 1 "},
                      KeysCase{"right_stops_at_column_81", std::vector<std::uint16_t>(90, k::Right), "┤1:81├", "        "},
                      KeysCase{"other_keys_reopen_at_line_1", {k::PgDn, k::Enter}, "┤1:1├", "Zeile 1 "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Viewer, ALongResultLeavesNothingReachableInAShortOne) {
    rig::Rig r;
    r.prepareSecondStart();
    r.press(k::Esc);
    r.press(k::CtrlPgDn);
    r.press(k::PgDn);
    r.runHandler([&](Programm& p) {
        rig::writeFile(r.file("finde.dat"), rig::crlf(numberedLines(300)));
        search::showResult(p, "finde.dat");
        rig::writeFile(r.file("finde.dat"), rig::crlf(numberedLines(20)));
        search::showResult(p, "finde.dat");
    });
    EXPECT_EQ(markOf(r, "┤21:1├"), "┤21:1├");  // the empty line after the short result's last
    EXPECT_EQ(r.text(4, 8, 8), "        ");
}

TEST(Viewer, F5ZoomsToTheFullScreenAndBackStartingAtLine1) {
    rig::Rig r;
    r.prepareSecondStart();
    r.press(k::Down);
    r.press(k::F5);
    r.at([&](const pc::TextScreen& s) {
        EXPECT_EQ(s.cell(1, 1), (pc::Cell{0xDA, 0x31}));
        EXPECT_EQ(rig::screenText(s, 1, 34, 13), " DATEI-SUCHE ");
        EXPECT_EQ(rig::screenText(s, 2, 3, 8), "Zeile 1 ");
        EXPECT_EQ(rig::screenText(s, 24, 4, 6), "┤1:1├─");
        EXPECT_EQ(s.cell(20, 80).ch, 0x1F);  // the vertical scale's lower arrow: 19 cells from row 2
    });
    r.press(k::Down);
    r.press(k::F5);
    showFindeDat(r, 100);
    EXPECT_EQ(r.screen().cell(3, 6), (pc::Cell{0xDA, 0x31}));
    EXPECT_EQ(markOf(r, "┤1:1├"), "┤1:1├");
}

TEST(Viewer, ADraggedWindowKeepsItsPlaceThroughTwoZooms) {
    rig::Rig r;
    r.prepareSecondStart();
    r.mouse(A::Press, 3, 30);
    r.mouse(A::Drag, 5, 33);
    r.mouse(A::Release, 5, 33);
    r.at([&](const pc::TextScreen& s) {
        EXPECT_EQ(rig::screenText(s, 23, 12, 5), "┤1:1├");
        EXPECT_EQ(rig::screenText(s, 6, 11, 7), "Zeile 1");
    });
    r.click(10, 20);  // the text follows the window: row 10 is its fifth row now
    r.at([&](const pc::TextScreen& s) { EXPECT_EQ(rig::screenText(s, 23, 12, 6), "┤5:10├"); });
    r.press(k::F5);
    r.press(k::F5);
    showFindeDat(r, 100);
    EXPECT_EQ(r.screen().cell(5, 9), (pc::Cell{0xDA, 0x31}));
    EXPECT_EQ(markOf(r, "┤1:1├", 23, 12), "┤1:1├");
}

struct ClickCase {
    const char* name;
    A action;
    int row, col;
    const char* mark;
    const char* topRow;
};

void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class ViewerMouse : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ViewerMouse, ScalesTextAndWheelMoveTheCursor) {
    const ClickCase& c = GetParam();
    rig::Rig r;
    r.prepareSecondStart();
    r.mouse(c.action, c.row, c.col);
    if (c.action == A::Press) r.mouse(A::Release, c.row, c.col);
    showFindeDat(r, 100);
    EXPECT_EQ(markOf(r, c.mark), c.mark);
    EXPECT_EQ(r.text(4, 8, 8), c.topRow);
}

INSTANTIATE_TEST_SUITE_P(
    Search, ViewerMouse,
    ::testing::Values(ClickCase{"vertical_scale_end", A::Press, 16, 75, "┤101:1├", "Zeile 85"},
                      ClickCase{"vertical_scale_start", A::Press, 5, 75, "┤1:1├", "Zeile 1 "},
                      ClickCase{"down_arrow_scrolls_too", A::Press, 17, 75, "┤2:1├", "Zeile 2 "},
                      ClickCase{"horizontal_scale_end", A::Press, 21, 68, "┤1:9├", "Zeile 1 "},
                      ClickCase{"right_arrow", A::Press, 21, 69, "┤1:2├", "eile 1  "},
                      ClickCase{"text", A::Press, 10, 20, "┤7:13├", "Zeile 1 "},
                      ClickCase{"outside_everything", A::Press, 2, 2, "┤1:1├", "Zeile 1 "},
                      ClickCase{"wheel_three_lines", A::WheelDown, 10, 20, "┤4:1├", "Zeile 4 "}),
    [](const auto& info) { return std::string(info.param.name); });

class ViewerLeave : public ::testing::TestWithParam<bool> {};

TEST_P(ViewerLeave, RestoresRow25ClearsTheMessageAreaAndDeletesBothResults) {
    rig::Rig r;
    r.prepareSecondStart();
    rig::writeFile(r.file("finde.ein"), "another result\r\n");
    if (GetParam())
        r.mouse(A::Press, 12, 40, 2);  // the right button
    else
        r.press(k::Esc);
    bool returned = false;
    r.runHandler([&](Programm& p) {
        rig::writeFile(r.file("finde.dat"), rig::crlf(numberedLines(30)));
        p.tk.PRINTF(18, 8, "left in the message area", 0x75);
        search::showResult(p, "finde.dat");
        returned = true;
    });
    EXPECT_TRUE(returned);
    const pc::TextScreen& s = r.tk().screen();
    EXPECT_EQ(s.text(25, 1, 80), frame::statusZeile());
    EXPECT_EQ(s.attr(25, 1), 0x5F);
    EXPECT_EQ(s.cell(18, 8), (pc::Cell{' ', 0x77}));
    EXPECT_FALSE(fs::exists(r.file("finde.dat")));
    EXPECT_FALSE(fs::exists(r.file("finde.ein")));
}

INSTANTIATE_TEST_SUITE_P(Search, ViewerLeave, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "right_button" : "esc"); });

TEST(Viewer, WithoutTheResultFileOnlyTheMessageAreaIsCleared) {
    rig::Rig r;
    r.prepareSecondStart();
    r.runHandler([&](Programm& p) {
        p.tk.PRINTF(18, 8, "left in the message area", 0x75);
        search::showResult(p, "finde.ein");
    });
    EXPECT_EQ(r.tk().screen().cell(18, 8), (pc::Cell{' ', 0x77}));
    EXPECT_FALSE(rig::findText(r.tk().screen(), "DATEI-SUCHE"));
}

}  // namespace
