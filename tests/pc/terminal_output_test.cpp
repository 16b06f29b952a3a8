#include "pc/terminal_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// A tiny terminal: the cursor moves, colour changes, screen clears and cursor switches the
// writer sends, and UTF-8 text, onto a grid of 80 x 25 or another size.
class AnsiTerminal {
public:
    explicit AnsiTerminal(int columns = 80, int rows = 25)
        : columns(columns), rows(rows), grid(static_cast<std::size_t>(columns * rows)) {}

    struct Cell {
        std::string glyph = " ";
        pc::Sgr sgr{-1, -1, false};
    };

    void feed(const std::string& bytes) {
        written.clear();
        for (std::size_t i = 0; i < bytes.size();) {
            if (bytes[i] == '\x1b') {
                i = escape(bytes, i);
            } else {
                std::size_t len = utf8Length(static_cast<unsigned char>(bytes[i]));
                put(bytes.substr(i, len));
                i += len;
            }
        }
    }

    Cell& at(int row, int col) { return grid[static_cast<std::size_t>((row - 1) * columns + col - 1)]; }

    int columns, rows;
    std::vector<Cell> grid;
    std::set<std::pair<int, int>> written;
    int row = 1, col = 1;
    bool cursorVisible = true;

private:
    static std::size_t utf8Length(unsigned char lead) { return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4; }

    void put(const std::string& glyph) {
        ASSERT_TRUE(row >= 1 && row <= rows && col >= 1 && col <= columns) << "text outside the terminal";
        pc::Sgr shown = sgr;
        if (bold && shown.fg < 90) shown.fg += 60;
        at(row, col) = Cell{glyph, shown};
        written.insert({row, col});
        if (col < columns) ++col;
    }

    std::size_t escape(const std::string& bytes, std::size_t i) {
        EXPECT_EQ(bytes[i + 1], '[');
        std::size_t j = i + 2;
        bool privateMode = bytes[j] == '?';
        if (privateMode) ++j;
        std::vector<int> params{0};
        for (; bytes[j] >= '0' && bytes[j] <= ';'; ++j) {
            if (bytes[j] == ';') params.push_back(0);
            else params.back() = params.back() * 10 + (bytes[j] - '0');
        }
        char final = bytes[j];
        if (privateMode && params[0] == 25) cursorVisible = final == 'h';
        else if (final == 'H') { row = params[0]; col = params.size() > 1 ? params[1] : 1; }
        else if (final == 'C') col += params[0] ? params[0] : 1;
        else if (final == 'J') std::fill(grid.begin(), grid.end(), Cell{});
        else if (final == 'm') for (int p : params) sgrParameter(p);
        else ADD_FAILURE() << "unexpected sequence ending in " << final;
        return j + 1;
    }

    void sgrParameter(int p) {
        if (p == 0) { sgr = pc::Sgr{-1, -1, false}; bold = false; }
        else if (p == 1) bold = true;
        else if (p == 22) bold = false;
        else if (p == 5) sgr.blink = true;
        else if (p == 25) sgr.blink = false;
        else if ((p >= 30 && p <= 37) || (p >= 90 && p <= 97)) sgr.fg = p;
        else if ((p >= 40 && p <= 47) || (p >= 100 && p <= 107)) sgr.bg = p;
        else ADD_FAILURE() << "unexpected SGR " << p;
    }

    pc::Sgr sgr{-1, -1, false};
    bool bold = false;
};

pc::TextScreen sampleScreen() {
    pc::TextScreen screen;
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col)
            screen.setCell(row, col, pc::Cell{static_cast<std::uint8_t>('A' + (row + col) % 26),
                                              static_cast<std::uint8_t>(row < 13 ? 0x5F : 0x17 + (col % 3))});
    screen.write(25, 1, "Status", 0xF0);
    return screen;
}

void expectShows(AnsiTerminal& term, const pc::TextScreen& screen, const pc::TerminalCaps& caps) {
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) {
            pc::Cell cell = screen.cell(row, col);
            ASSERT_EQ(term.at(row, col).glyph, std::string(1, static_cast<char>(cell.ch))) << row << "," << col;
            ASSERT_EQ(term.at(row, col).sgr, pc::sgrFor(cell.attr, screen.blink(), caps)) << row << "," << col;
        }
}

TEST(TerminalOutput, FirstFrameDrawsAllLaterFramesOnlyWhatChanged) {
    pc::TerminalCaps caps;
    pc::TerminalView view;
    AnsiTerminal term;
    pc::TextScreen screen = sampleScreen();
    term.feed(pc::renderScreen(view, screen, caps));
    expectShows(term, screen, caps);
    EXPECT_EQ(term.written.size(), 2000u);
    EXPECT_FALSE(term.cursorVisible);

    screen.setChar(3, 7, 'x');
    screen.setCell(3, 8, pc::Cell{'y', 0x74});
    screen.setCell(20, 80, pc::Cell{'z', 0x1E});
    screen.setCell(21, 1, pc::Cell{'w', 0x1E});
    term.feed(pc::renderScreen(view, screen, caps));
    expectShows(term, screen, caps);
    EXPECT_EQ(term.written, (std::set<std::pair<int, int>>{{3, 7}, {3, 8}, {20, 80}, {21, 1}}));

    EXPECT_EQ(pc::renderScreen(view, screen, caps), "");
}

TEST(TerminalOutput, MovesTheCursorAndChangesColoursOnlyAsFarAsNeeded) {
    pc::TerminalCaps caps;
    pc::TerminalView view;
    pc::TextScreen screen;
    pc::renderScreen(view, screen, caps);

    screen.write(2, 1, "ab", 0x0F);
    EXPECT_EQ(pc::renderScreen(view, screen, caps), "\x1b[2;1H\x1b[97mab");
    screen.write(2, 6, "c", 0x0F);
    screen.write(2, 7, "d", 0x1F);
    EXPECT_EQ(pc::renderScreen(view, screen, caps), "\x1b[3Cc\x1b[44md");
    screen.write(2, 9, "e", 0x1F);
    EXPECT_EQ(pc::renderScreen(view, screen, caps), "\x1b[Ce");
}

TEST(TerminalOutput, CgaColoursBecomeAnsiColours) {
    struct Case {
        std::uint8_t attr;
        bool blinkMode, eightColours;
        pc::Sgr sgr;
    };
    const Case cases[] = {
        {0x07, false, false, {37, 40, false}}, {0x1F, false, false, {97, 44, false}},
        {0x5F, false, false, {97, 45, false}}, {0x74, false, false, {31, 47, false}},
        {0x3E, false, false, {93, 46, false}}, {0x62, false, false, {32, 43, false}},
        {0x08, false, false, {90, 40, false}}, {0x9E, false, false, {93, 104, false}},
        {0x9E, true, false, {93, 44, true}},   {0x9E, false, true, {93, 44, true}},
        {0xCF, true, true, {97, 41, true}},    {0x4C, false, true, {91, 41, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pc::sgrFor(c.attr, c.blinkMode, pc::TerminalCaps{c.eightColours}), c.sgr)
            << "attribute " << std::hex << int(c.attr) << (c.blinkMode ? " blinking" : "")
            << (c.eightColours ? " on 8 colours" : "");
}

TEST(TerminalOutput, LinuxConsoleGetsBrightForegroundsAsBold) {
    pc::TerminalCaps caps{true};
    pc::TerminalView view;
    AnsiTerminal term;
    pc::TextScreen screen;
    screen.write(1, 1, "Bb", 0x9F);
    screen.write(1, 3, "n", 0x07);
    term.feed(pc::renderScreen(view, screen, caps));
    expectShows(term, screen, caps);
}

TEST(TerminalOutput, SwitchingBlinkRedrawsEverything) {
    pc::TerminalCaps caps;
    pc::TerminalView view;
    AnsiTerminal term;
    pc::TextScreen screen = sampleScreen();
    term.feed(pc::renderScreen(view, screen, caps));
    screen.setBlink(true);
    term.feed(pc::renderScreen(view, screen, caps));
    EXPECT_EQ(term.written.size(), 2000u);
    expectShows(term, screen, caps);
}

TEST(TerminalOutput, CursorIsShownAndPlacedOnlyWhereTheProgramShowsIt) {
    pc::TerminalCaps caps;
    pc::TerminalView view;
    AnsiTerminal term;
    pc::TextScreen screen;
    term.feed(pc::renderScreen(view, screen, caps));
    EXPECT_FALSE(term.cursorVisible);

    screen.setCursor(10, 20);
    screen.showCursor(true);
    std::string bytes = pc::renderScreen(view, screen, caps);
    EXPECT_EQ(bytes, "\x1b[10;20H\x1b[?25h");
    term.feed(bytes);
    screen.write(5, 5, "q", 0x07);
    term.feed(pc::renderScreen(view, screen, caps));
    EXPECT_TRUE(term.cursorVisible);
    EXPECT_EQ(std::make_pair(term.row, term.col), std::make_pair(10, 20));

    screen.showCursor(false);
    EXPECT_EQ(pc::renderScreen(view, screen, caps), "\x1b[?25l");
}

TEST(TerminalOutput, CodePage437GlyphsGoOutAsUnicode) {
    const std::pair<std::uint8_t, std::string> glyphs[] = {
        {0x00, " "}, {0xFF, " "}, {0xE1, "ß"}, {0x10, "►"}, {0x11, "◄"}, {0xC9, "╔"},
        {0xB1, "▒"}, {0x84, "ä"}, {0x18, "↑"}, {0xDB, "█"}, {0x7F, "⌂"}, {0x01, "☺"},
    };
    pc::TerminalCaps caps;
    pc::TerminalView view;
    AnsiTerminal term;
    pc::TextScreen screen;
    int col = 1;
    for (const auto& [ch, utf8] : glyphs) screen.setCell(1, col++, pc::Cell{ch, 0x07});
    term.feed(pc::renderScreen(view, screen, caps));
    col = 1;
    for (const auto& [ch, utf8] : glyphs) EXPECT_EQ(term.at(1, col++).glyph, utf8) << "character " << int(ch);
}

TEST(TerminalOutput, TooSmallNoticeFitsTheWindow) {
    std::string bytes = pc::renderTooSmall(40, 10);
    EXPECT_NE(bytes.find("\x1b[1;1HDas Fenster ist zu klein: cdarchiv"), std::string::npos);
    EXPECT_NE(bytes.find("80 x 23 Zeichen, es hat 40 x 10."), std::string::npos);
    EXPECT_NE(bytes.find("\x1b[3;1H"), std::string::npos);
}

TEST(ScreenPlacement, CentresTheScreenAndShowsTheLowestRowsOrAHighWindowOnAShortTerminal) {
    using Span = std::optional<pc::RowSpan>;
    const Span none;
    const Span zoomed = pc::RowSpan{1, 24};  // the zoomed result viewer, its scale on row 24
    const Span help = pc::RowSpan{2, 23};
    const Span dragged = pc::RowSpan{1, 19};  // the result viewer dragged to the top
    struct Case {
        int columns, rows;
        Span highWindow;
        std::optional<pc::ScreenPlacement> placement;  // columns, rows, first row, rows shown, top, left
    };
    const Case cases[] = {
        {80, 25, none, pc::ScreenPlacement{80, 25, 1, 25, 1, 1}},
        {80, 25, zoomed, pc::ScreenPlacement{80, 25, 1, 25, 1, 1}},
        {100, 31, none, pc::ScreenPlacement{100, 31, 1, 25, 4, 11}},
        {101, 32, none, pc::ScreenPlacement{101, 32, 1, 25, 4, 11}},  // the odd one right and below
        {81, 26, none, pc::ScreenPlacement{81, 26, 1, 25, 1, 1}},
        {80, 24, none, pc::ScreenPlacement{80, 24, 2, 24, 1, 1}},
        {80, 24, zoomed, pc::ScreenPlacement{80, 24, 1, 24, 1, 1}},
        {80, 24, help, pc::ScreenPlacement{80, 24, 2, 24, 1, 1}},
        {80, 24, dragged, pc::ScreenPlacement{80, 24, 1, 24, 1, 1}},
        {120, 24, none, pc::ScreenPlacement{120, 24, 2, 24, 1, 21}},
        {80, 23, none, pc::ScreenPlacement{80, 23, 3, 23, 1, 1}},
        {80, 23, help, pc::ScreenPlacement{80, 23, 2, 23, 1, 1}},
        {80, 23, zoomed, pc::ScreenPlacement{80, 23, 2, 23, 1, 1}},  // its bottom kept, its title row lost
        {80, 23, dragged, pc::ScreenPlacement{80, 23, 1, 23, 1, 1}},
        {80, 23, pc::RowSpan{3, 21}, pc::ScreenPlacement{80, 23, 3, 23, 1, 1}},
        {79, 25, none, std::nullopt},
        {80, 22, none, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pc::placeScreen(c.columns, c.rows, c.highWindow), c.placement) << c.columns << " x " << c.rows;
}

TEST(ScreenPlacement, MouseMapsOntoTheScreenAndPressesBesideItAreDropped) {
    using pc::MouseAction;
    const pc::ScreenPlacement centred = *pc::placeScreen(100, 31, std::nullopt);
    const pc::ScreenPlacement lower = *pc::placeScreen(80, 24, std::nullopt);
    const pc::ScreenPlacement upper = *pc::placeScreen(80, 24, pc::RowSpan{1, 24});
    const pc::ScreenPlacement short23 = *pc::placeScreen(80, 23, std::nullopt);
    const pc::ScreenPlacement zoomed23 = *pc::placeScreen(80, 23, pc::RowSpan{1, 24});
    struct Case {
        const char* what;
        const pc::ScreenPlacement& placement;
        pc::MouseEvent atTerminal;
        std::optional<pc::MouseEvent> onScreen;
    };
    const Case cases[] = {
        {"centred corner", centred, {MouseAction::Press, 4, 11, 0}, pc::MouseEvent{MouseAction::Press, 1, 1, 0}},
        {"centred far corner", centred, {MouseAction::Press, 28, 90, 2}, pc::MouseEvent{MouseAction::Press, 25, 80, 2}},
        {"left of it", centred, {MouseAction::Press, 10, 10, 0}, std::nullopt},
        {"right of it", centred, {MouseAction::Press, 10, 91, 0}, std::nullopt},
        {"above it", centred, {MouseAction::Press, 3, 40, 0}, std::nullopt},
        {"wheel below it", centred, {MouseAction::WheelUp, 29, 40, 0}, std::nullopt},
        {"release beside it held to the edge", centred, {MouseAction::Release, 30, 5, 0},
         pc::MouseEvent{MouseAction::Release, 25, 1, 0}},
        {"drag beside it held to the edge", centred, {MouseAction::Drag, 1, 99, 0}, pc::MouseEvent{MouseAction::Drag, 1, 80, 0}},
        {"24 rows: rows 2 to 25", lower, {MouseAction::Press, 1, 5, 0}, pc::MouseEvent{MouseAction::Press, 2, 5, 0}},
        {"24 rows: the status line", lower, {MouseAction::Press, 24, 67, 0}, pc::MouseEvent{MouseAction::Press, 25, 67, 0}},
        {"24 rows: rows 1 to 24", upper, {MouseAction::Press, 1, 5, 0}, pc::MouseEvent{MouseAction::Press, 1, 5, 0}},
        {"24 rows beside it", lower, {MouseAction::Press, 5, 81, 0}, std::nullopt},
        {"23 rows: rows 3 to 25", short23, {MouseAction::Press, 1, 5, 0}, pc::MouseEvent{MouseAction::Press, 3, 5, 0}},
        {"23 rows: the status line", short23, {MouseAction::Press, 23, 67, 0}, pc::MouseEvent{MouseAction::Press, 25, 67, 0}},
        {"23 rows, zoomed: its scale row", zoomed23, {MouseAction::Press, 23, 40, 0}, pc::MouseEvent{MouseAction::Press, 24, 40, 0}},
        {"23 rows: a drag above held to row 3", short23, {MouseAction::Drag, 0, 40, 0}, pc::MouseEvent{MouseAction::Drag, 3, 40, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(pc::mouseOnScreen(c.placement, c.atTerminal), c.onScreen) << c.what;
}

TEST(TerminalOutput, ALargerTerminalShowsTheScreenCentredOnBlack) {
    pc::TerminalCaps caps;
    pc::TerminalView view;
    AnsiTerminal term(101, 32);
    const pc::ScreenPlacement placement = *pc::placeScreen(101, 32, std::nullopt);
    pc::TextScreen screen = sampleScreen();
    term.feed(pc::renderScreen(view, screen, caps, placement));
    const pc::Sgr black{37, 40, false};
    for (int row = 1; row <= 32; ++row)
        for (int col = 1; col <= 101; ++col) {
            const bool onScreen = row >= 4 && row <= 28 && col >= 11 && col <= 90;
            const AnsiTerminal::Cell& shown = term.at(row, col);
            if (onScreen) {
                const pc::Cell cell = screen.cell(row - 3, col - 10);
                ASSERT_EQ(shown.glyph, std::string(1, static_cast<char>(cell.ch))) << row << "," << col;
                ASSERT_EQ(shown.sgr, pc::sgrFor(cell.attr, false, caps)) << row << "," << col;
            } else {
                ASSERT_EQ(shown.glyph, " ") << row << "," << col;
                ASSERT_EQ(shown.sgr, black) << row << "," << col;
            }
        }

    screen.setCell(25, 80, pc::Cell{'z', 0x1E});
    screen.setCursor(1, 1);
    screen.showCursor(true);
    term.feed(pc::renderScreen(view, screen, caps, placement));
    EXPECT_EQ(term.written, (std::set<std::pair<int, int>>{{28, 90}}));
    EXPECT_EQ(std::make_pair(term.row, term.col), std::make_pair(4, 11));
    EXPECT_TRUE(term.cursorVisible);
}

TEST(TerminalOutput, TwentyFourRowsShowRowsTwoToTwentyFiveUntilAWindowUsesTheTopRow) {
    pc::TerminalCaps caps;
    pc::TerminalView view;
    AnsiTerminal term(80, 24);
    pc::TextScreen screen = sampleScreen();
    screen.setCursor(1, 5);
    screen.showCursor(true);
    term.feed(pc::renderScreen(view, screen, caps, *pc::placeScreen(80, 24, screen.highWindow())));
    for (int row = 1; row <= 24; ++row)
        ASSERT_EQ(term.at(row, 7).glyph, std::string(1, static_cast<char>(screen.cell(row + 1, 7).ch))) << row;
    EXPECT_FALSE(term.cursorVisible);  // its row is not shown

    screen.setHighWindow(pc::RowSpan{1, 24});
    term.feed(pc::renderScreen(view, screen, caps, *pc::placeScreen(80, 24, screen.highWindow())));
    EXPECT_EQ(term.written.size(), 24u * 80u);  // everything moved a row down
    for (int row = 1; row <= 24; ++row)
        ASSERT_EQ(term.at(row, 7).glyph, std::string(1, static_cast<char>(screen.cell(row, 7).ch))) << row;
    EXPECT_TRUE(term.cursorVisible);
    EXPECT_EQ(std::make_pair(term.row, term.col), std::make_pair(1, 5));
}

TEST(TerminalOutput, TheEndClearsTheWholeTerminalToLightGreyOnBlack) {
    AnsiTerminal term(100, 31);
    pc::TerminalView view;
    term.feed(pc::renderScreen(view, sampleScreen(), pc::TerminalCaps{}, *pc::placeScreen(100, 31, std::nullopt)));
    term.cursorVisible = false;
    term.feed(pc::renderClearedTerminal(100, 31));
    for (int row = 1; row <= 31; ++row)
        for (int col = 1; col <= 100; ++col) {
            ASSERT_EQ(term.at(row, col).glyph, " ") << row << "," << col;
            ASSERT_EQ(term.at(row, col).sgr, (pc::Sgr{37, 40, false})) << row << "," << col;
        }
    EXPECT_EQ(std::make_pair(term.row, term.col), std::make_pair(1, 1));
    EXPECT_TRUE(term.cursorVisible);
}

}  // namespace

// With another code page chosen for the screen, its bytes show that code page's glyphs;
// the control codes keep the IBM glyphs.
TEST(TerminalOutput, ShowsTheBytesInTheScreensCodePage) {
    struct Case {
        pc::CodePage codePage;
        unsigned char byte;
        const char* shown;
    };
    for (const Case& c : {Case{pc::CodePage::Cp437, 0x80, "Ç"}, Case{pc::CodePage::Cp866, 0x80, "А"},
                          Case{pc::CodePage::Cp866, 0xEF, "я"}, Case{pc::CodePage::Cp737, 0x98, "α"},
                          Case{pc::CodePage::Cp852, 0xA5, "ą"}, Case{pc::CodePage::Cp850, 0x9B, "ø"},
                          Case{pc::CodePage::Cp866, 0x01, "☺"}}) {
        pc::TerminalCaps caps;
        caps.codePage = c.codePage;
        pc::TerminalView view;
        AnsiTerminal term;
        pc::TextScreen screen;
        screen.setCell(5, 10, pc::Cell{c.byte, 0x07});
        term.feed(pc::renderScreen(view, screen, caps));
        EXPECT_EQ(term.at(5, 10).glyph, c.shown) << pc::numberOf(c.codePage) << " " << int(c.byte);
    }
}
