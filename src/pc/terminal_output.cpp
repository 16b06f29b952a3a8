#include "pc/terminal_output.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <string_view>
#include <vector>

#include "pc/code_page.h"

namespace pc {

namespace {

// CGA numbers its colours blue, green, red; ANSI red, green, blue.
int ansiColour(int cga) {
    static constexpr std::array<int, 8> kAnsi{0, 4, 2, 6, 1, 5, 3, 7};
    return kAnsi[static_cast<std::size_t>(cga & 7)];
}

using Glyphs = std::array<std::string, 256>;

// The UTF-8 form of every glyph of a code page. Nothing that a terminal would take as a
// control character ever goes out.
Glyphs glyphsOf(CodePage codePage) {
    Glyphs t;
    for (int ch = 0; ch < 256; ++ch) {
        char32_t c = (ch == 0x00 || ch == 0xFF) ? U' ' : glyph(static_cast<unsigned char>(ch), codePage);
        if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c > 0x10FFFF) c = U' ';
        appendUtf8(t[static_cast<std::size_t>(ch)], c);
    }
    return t;
}

const Glyphs& glyphs(CodePage codePage) {
    static const std::array<Glyphs, kCodePages.size()> tables = [] {
        std::array<Glyphs, kCodePages.size()> all;
        for (CodePage each : kCodePages) all[static_cast<std::size_t>(each)] = glyphsOf(each);
        return all;
    }();
    return tables[static_cast<std::size_t>(codePage)];
}

void appendNumber(std::string& out, int n) { out += std::to_string(n); }

void moveCursor(std::string& out, TerminalView& view, int row, int col) {
    if (view.cursorRow == row && view.cursorCol == col) return;
    if (view.cursorRow == row && view.cursorCol > 0 && col > view.cursorCol) {
        out += "\x1b[";
        if (col - view.cursorCol > 1) appendNumber(out, col - view.cursorCol);
        out += 'C';
    } else {
        out += "\x1b[";
        appendNumber(out, row);
        out += ';';
        appendNumber(out, col);
        out += 'H';
    }
    view.cursorRow = row;
    view.cursorCol = col;
}

// The foreground as the Linux console needs it: its bright colours are bold, and 30-37
// alone would not end bold.
void appendForeground(std::string& out, int fg, const TerminalCaps& caps) {
    if (!caps.eightColours) {
        appendNumber(out, fg);
    } else if (fg >= 90) {
        out += "1;";
        appendNumber(out, fg - 60);
    } else {
        out += "22;";
        appendNumber(out, fg);
    }
}

void changeSgr(std::string& out, TerminalView& view, const Sgr& want, const TerminalCaps& caps) {
    if (view.sgr == want) return;
    std::string params;
    auto add = [&params](const std::string& p) {
        if (!params.empty()) params += ';';
        params += p;
    };
    if (!view.sgr) {
        add("0");
        if (want.blink) add("5");
    } else if (view.sgr->blink != want.blink) {
        add(want.blink ? "5" : "25");
    }
    if (!view.sgr || view.sgr->fg != want.fg) {
        std::string fg;
        appendForeground(fg, want.fg, caps);
        add(fg);
    }
    if (!view.sgr || view.sgr->bg != want.bg) add(std::to_string(want.bg));
    out += "\x1b[" + params + "m";
    view.sgr = want;
}

void placeCursor(std::string& out, TerminalView& view, const TextScreen& next, bool forceState) {
    const ScreenPlacement& at = view.placement;
    const bool shown = next.cursorVisible() && at.shows(next.cursorRow());
    if (shown) {
        moveCursor(out, view, at.terminalRow(next.cursorRow()), at.terminalColumn(next.cursorCol()));
        if (forceState || !view.cursorShown) out += "\x1b[?25h";
    } else if (forceState || view.cursorShown) {
        out += "\x1b[?25l";
    }
    view.cursorShown = shown;
}

// Blanks in black from the terminal position row/col on, `count` cells.
void paintBlack(std::string& out, TerminalView& view, int row, int col, int count, const TerminalCaps& caps) {
    if (count <= 0) return;
    moveCursor(out, view, row, col);
    changeSgr(out, view, sgrFor(0x07, false, caps), caps);
    out.append(static_cast<std::size_t>(count), ' ');
    view.cursorRow = view.cursorCol = 0;
}

// Everything of the terminal around the screen.
void paintSurround(std::string& out, TerminalView& view, const TerminalCaps& caps) {
    const ScreenPlacement& at = view.placement;
    const int bottom = at.terminalRow(at.lastRow());
    const int right = at.terminalColumn(kColumns);
    for (int row = 1; row <= at.terminalRows; ++row) {
        if (row < at.top || row > bottom) {
            paintBlack(out, view, row, 1, at.terminalColumns, caps);
            continue;
        }
        paintBlack(out, view, row, 1, at.left - 1, caps);
        paintBlack(out, view, row, right + 1, at.terminalColumns - right, caps);
    }
}

}  // namespace

Sgr sgrFor(std::uint8_t attr, bool blinkMode, const TerminalCaps& caps) {
    int fgCga = attr & 0x0F;
    int bgCga = (attr >> 4) & 0x07;
    bool bit7 = (attr & 0x80) != 0;
    Sgr sgr;
    sgr.fg = (fgCga & 8 ? 90 : 30) + ansiColour(fgCga);
    bool brightBackground = bit7 && !blinkMode && !caps.eightColours;
    sgr.bg = (brightBackground ? 100 : 40) + ansiColour(bgCga);
    sgr.blink = bit7 && !brightBackground;
    return sgr;
}

std::string renderScreen(TerminalView& view, const TextScreen& next, const TerminalCaps& caps,
                         const ScreenPlacement& placement) {
    std::string out;
    bool redrawAll = !view.valid || view.screen.blink() != next.blink() || view.placement != placement;
    view.placement = placement;
    if (redrawAll) {
        out += "\x1b[0m\x1b[2J";
        view.sgr = Sgr{-1, -1, false};  // the terminal's own colours: none of ours
        view.cursorRow = view.cursorCol = 0;
        paintSurround(out, view, caps);
    }
    const auto& glyph = glyphs(caps.codePage);
    for (int row = placement.firstRow; row <= placement.lastRow(); ++row) {
        for (int col = 1; col <= kColumns; ++col) {
            Cell cell = next.cell(row, col);
            if (!redrawAll && cell == view.screen.cell(row, col)) continue;
            const int terminalCol = placement.terminalColumn(col);
            moveCursor(out, view, placement.terminalRow(row), terminalCol);
            changeSgr(out, view, sgrFor(cell.attr, next.blink(), caps), caps);
            out += glyph[cell.ch];
            // At the right edge the terminal's cursor waits in a state of its own.
            view.cursorCol = terminalCol < placement.terminalColumns ? terminalCol + 1 : 0;
            if (view.cursorCol == 0) view.cursorRow = 0;
        }
    }
    placeCursor(out, view, next, redrawAll);
    view.screen = next;
    view.valid = true;
    return out;
}

std::string renderClearedTerminal(int columns, int rows) {
    // Blanks written, not only the erase: a terminal that erases in its own colours still
    // ends up black.
    std::string out = "\x1b[0;37;40m\x1b[2J";
    for (int row = 1; row <= rows; ++row) {
        out += "\x1b[" + std::to_string(row) + ";1H";
        out.append(static_cast<std::size_t>(std::max(columns, 0)), ' ');
    }
    out += "\x1b[1;1H\x1b[?25h";
    return out;
}

std::string renderTooSmall(int columns, int rows) {
    std::ostringstream notice;
    notice << "Das Fenster ist zu klein: cdarchiv braucht 80 x 23 Zeichen, es hat " << columns << " x " << rows
           << ". Bitte vergrößern.";
    // Word-wrapped to the width; the notice is UTF-8 already.
    std::string out = "\x1b[0m\x1b[2J";
    std::istringstream words(notice.str());
    std::vector<std::string> lines(1);
    auto width = [](const std::string& s) {
        std::size_t n = 0;
        for (unsigned char c : s) n += (c & 0xC0) != 0x80;
        return n;
    };
    for (std::string word; words >> word;) {
        if (!lines.back().empty() && width(lines.back()) + 1 + width(word) > static_cast<std::size_t>(columns))
            lines.emplace_back();
        if (!lines.back().empty()) lines.back() += ' ';
        lines.back() += word;
    }
    for (std::size_t i = 0; i < lines.size() && static_cast<int>(i) < rows; ++i) {
        out += "\x1b[" + std::to_string(i + 1) + ";1H";
        out += lines[i];
    }
    return out;
}

}  // namespace pc
