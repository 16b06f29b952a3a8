// The help viewer: one topic at a time in a framed window, scrolled by keys and the mouse
// wheel; Tab and Shift+Tab choose a cross-reference, Enter or a click follows it,
// Backspace goes back, F1 shows the first topic, Esc closes and gives the screen back.
#include <algorithm>
#include <system_error>

#include "dos/cp437.h"
#include "pc/input.h"
#include "toolkit/drawing.h"
#include "toolkit/help_file.h"
#include "toolkit/toolkit.h"

namespace toolkit {

namespace {

// The window and its parts.
constexpr int kTop = 2, kLeft = 2, kRows = 22, kCols = 78;
constexpr int kTitleRow = kTop + 1;
constexpr int kTextTop = kTop + 2, kTextRows = 17;
constexpr int kPanelLeft = kLeft + 1, kPanelCols = kCols - 2;
constexpr int kTextLeft = kLeft + 3, kTextCols = kCols - 6;
constexpr int kButtonRow = kTop + kRows - 3;
constexpr int kBottomRow = kTop + kRows - 1;
constexpr int kArrowCol = kLeft + kCols - 1;

// A click on the i-th reference shown yields kLinkKeys + i. Numbering only the shown ones
// keeps the codes few (a page holds at most a few hundred), whatever the topic's length.
constexpr std::uint16_t kLinkKeys = 0xF000;

struct Place {
    int topic, top, selected;
};

class HelpViewer {
public:
    HelpViewer(Toolkit& tk, const HelpFile& help) : tk_(tk), s_(tk.settings), help_(help) {}

    void run(int topic) {
        drawButtons();
        tk_.addMouseHandler([](const pc::MouseEvent& e) -> std::uint16_t {
            if (e.action == pc::MouseAction::WheelUp) return pc::key::Up;
            if (e.action == pc::MouseAction::WheelDown) return pc::key::Down;
            return 0;
        });
        show(topic);
        for (;;) {
            draw();
            const std::uint16_t key = tk_.MKINP();
            if (key == pc::key::Esc) return;
            act(key);
        }
    }

private:
    const HelpTopic& topic() const { return help_.topics[static_cast<std::size_t>(topic_)]; }
    int lineCount() const { return static_cast<int>(topic().lines.size()); }
    int linkCount() const { return static_cast<int>(topic().links.size()); }
    int maxTop() const { return std::max(lineCount() - kTextRows, 0); }
    bool visible(const HelpLink& link) const { return link.line >= top_ && link.line < top_ + kTextRows; }

    void act(std::uint16_t key) {
        if (key >= kLinkKeys && key - kLinkKeys < static_cast<int>(shownLinks_.size()))
            follow(shownLinks_[static_cast<std::size_t>(key - kLinkKeys)]);
        else if (key == pc::key::Enter && selected_ >= 0) follow(selected_);
        else if (key == pc::key::Tab) select(+1);
        else if (key == pc::key::ShiftTab) select(-1);
        else if (key == pc::key::Up) scrollTo(top_ - 1);
        else if (key == pc::key::Down) scrollTo(top_ + 1);
        else if (key == pc::key::PgUp) scrollTo(top_ - kTextRows);
        else if (key == pc::key::PgDn) scrollTo(top_ + kTextRows);
        else if (key == pc::key::Home || key == pc::key::CtrlPgUp) scrollTo(0);
        else if (key == pc::key::End || key == pc::key::CtrlPgDn) scrollTo(maxTop());
        else if (key == pc::key::Backspace) back();
        else if (key == pc::key::F1 && topic_ != 0) go(0);
    }

    void show(int topic) {
        topic_ = topic;
        top_ = 0;
        selected_ = -1;
        if (linkCount() > 0 && visible(this->topic().links.front())) selected_ = 0;
    }

    void go(int topic) {
        history_.push_back(Place{topic_, top_, selected_});
        show(topic);
    }

    void follow(int link) {
        const int target = help_.find(topic().links[static_cast<std::size_t>(link)].target);
        if (target >= 0) go(target);
    }

    void back() {
        if (history_.empty()) return;
        const Place place = history_.back();
        history_.pop_back();
        topic_ = place.topic;
        top_ = place.top;
        selected_ = place.selected;
    }

    void scrollTo(int top) {
        top_ = std::clamp(top, 0, maxTop());
        if (selected_ >= 0 && !visible(topic().links[static_cast<std::size_t>(selected_)])) selected_ = -1;
    }

    // The next (+1) or previous (-1) reference; from none, the first one on the page onwards.
    void select(int step) {
        const int n = linkCount();
        if (n == 0) return;
        if (selected_ < 0) {
            selected_ = step > 0 ? 0 : n - 1;
            for (int i = 0; i < n; ++i) {
                const int candidate = step > 0 ? i : n - 1 - i;
                if (visible(topic().links[static_cast<std::size_t>(candidate)])) {
                    selected_ = candidate;
                    break;
                }
            }
        } else {
            selected_ = (selected_ + step + n) % n;
        }
        const int line = topic().links[static_cast<std::size_t>(selected_)].line;
        if (line < top_) top_ = line;
        if (line >= top_ + kTextRows) top_ = line - kTextRows + 1;
    }

    void drawButtons() {
        if (s_.HELPBUTTONS == 0) return;
        int col = kTextLeft;
        const auto button = [&](std::string_view text, std::uint16_t key) {
            tk_.MBOX(kButtonRow, col, text, key);
            col += parseHotText(text).width() + 5;
        };
        button("^E^s^c Ende", pc::key::Esc);
        button("^F^1 Inhalt", pc::key::F1);
        button(dos::cp437("^R^ü^c^k^t^a^s^t^e zurück"), pc::key::Backspace);
        tk_.addArea(kTextTop, kArrowCol, 1, 1, pc::key::Up);
        tk_.addArea(kTextTop + kTextRows - 1, kArrowCol, 1, 1, pc::key::Down);
    }

    void draw() {
        tk_.PRINTFM(kTitleRow, kPanelLeft, "", 1, kPanelCols, s_.HLPTITLEATTR);
        const std::string& title = topic().title;
        tk_.PRINTFM(kTitleRow, kPanelLeft + std::max((kPanelCols - static_cast<int>(title.size())) / 2, 0), title, 1,
                    std::min(static_cast<int>(title.size()), kPanelCols), s_.HLPTITLEATTR);
        for (int row = 0; row < kTextRows; ++row) {
            const int line = top_ + row;
            const std::string_view text = line < lineCount() ? std::string_view(topic().lines[static_cast<std::size_t>(line)]) : "";
            tk_.PRINTFM(kTextTop + row, kPanelLeft, "", 1, kPanelCols, s_.HLPTXTATTR);
            tk_.PRINTFM(kTextTop + row, kTextLeft, text, 1, kTextCols, s_.HLPTXTATTR);
        }
        drawLinks();
        drawArrows();
    }

    void drawLinks() {
        for (int area : linkAreas_) tk_.removeArea(area);
        linkAreas_.clear();
        shownLinks_.clear();
        for (int i = 0; i < linkCount(); ++i) {
            const HelpLink& link = topic().links[static_cast<std::size_t>(i)];
            if (!visible(link) || link.col >= kTextCols) continue;
            const int row = kTextTop + link.line - top_;
            const int len = std::min(link.len, kTextCols - link.col);
            const std::string& line = topic().lines[static_cast<std::size_t>(link.line)];
            tk_.PRINTFM(row, kTextLeft + link.col, line, link.col + 1, len, i == selected_ ? s_.HLPBARATTR : s_.HLPMARKATTR);
            const auto key = static_cast<std::uint16_t>(kLinkKeys + shownLinks_.size());
            linkAreas_.push_back(tk_.addArea(row, kTextLeft + link.col, 1, len, key));
            shownLinks_.push_back(i);
        }
    }

    void drawArrows() {
        const std::uint8_t frame = s_.HELPFRAMEATTR;
        const auto arrow = [&](int row, bool more, std::uint8_t glyph) {
            tk_.screen().setCell(row, kArrowCol, {more ? glyph : glyphs::kDoubleVertical, frame});
        };
        arrow(kTextTop, top_ > 0, s_.MSUPARROW);
        arrow(kTextTop + kTextRows - 1, top_ < maxTop(), s_.MSDOWNARROW);
    }

    Toolkit& tk_;
    Settings& s_;
    const HelpFile& help_;
    int topic_ = 0, top_ = 0, selected_ = -1;
    std::vector<Place> history_;
    std::vector<int> linkAreas_;
    std::vector<int> shownLinks_;  // the reference behind each shown one's key code
};

// Shows a notice under the help's title; the notice title setting stays as it was.
void missingHelpNotice(Toolkit& tk, std::string_view file) {
    struct KeepTitle {
        Settings& s;
        std::string title = s.DIAERRTITLE;
        ~KeepTitle() { s.DIAERRTITLE = title; }
    } keep{tk.settings};
    tk.settings.DIAERRTITLE = tk.settings.HELPTITLE;
    tk.ERRCTRL("Die Hilfedatei " + std::string(file) + " fehlt oder ist nicht lesbar.",
               dos::cp437("Sie gehört neben das Programm oder nach share/cdarchiv."));
}

}  // namespace

void Toolkit::HELP(const std::filesystem::path& file, std::string_view topic, const HelpFields& fields) {
    const std::optional<HelpFile> help = loadHelp(file, settings.HLPTABSIZE, fields);
    if (!help) {
        missingHelpNotice(*this, dos::utf8ToCp437(file.filename().string()));
        return;
    }
    const Window window(*this, kTop, kLeft, kRows, kCols, settings.HELPFRAMEATTR, 2, settings.HELPSHADOW);
    TITLEWINDOW(2, settings.HELPTITLE, settings.HELPTITLEATTR);
    PRINTF(kBottomRow, kLeft + 2, dos::cp437(" Tab: Verweis wählen   Enter: folgen   Bild↑↓: blättern "), settings.HELPFRAMEATTR);
    screen().showCursor(false);
    HelpViewer(*this, *help).run(std::max(help->find(topic), 0));
}

}  // namespace toolkit
