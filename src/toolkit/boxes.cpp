// The message box (ERRCTRL) and the question box (MSGCTRL): centred, double frame, shadow,
// two centred lines and raised buttons on their bottom rows.
#include <algorithm>
#include <array>

#include "pc/input.h"
#include "toolkit/drawing.h"
#include "toolkit/palettes.h"
#include "toolkit/toolkit.h"

namespace toolkit {

namespace {

constexpr int kBoxRows = 9;      // frame, blank, two lines, blank, three button rows, frame
constexpr int kLineOffset = 2;   // first text line below the top frame row
constexpr int kButtonOffset = 5;
constexpr int kButtonGap = 2;
constexpr int kMaxBoxCols = pc::kColumns;

int textWidth(std::string_view text) { return static_cast<int>(text.size()); }

Rect centredBox(int contentWidth) {
    const int cols = std::min(contentWidth + 6, kMaxBoxCols);
    return Rect{(pc::kRows - kBoxRows) / 2 + 1, (pc::kColumns - cols) / 2 + 1, kBoxRows, cols};
}

void printCentred(Toolkit& tk, const Rect& box, int rowOffset, std::string_view text, std::uint8_t attr) {
    const int room = box.cols - 4;
    const std::string_view shown = text.substr(0, static_cast<std::size_t>(std::max(room, 0)));
    tk.PRINTF(box.row + rowOffset, box.col + (box.cols - textWidth(shown)) / 2, shown, attr);
}

// The box's place: wide enough for its title, lines and buttons.
Rect placeBox(std::string_view title, std::string_view line1, std::string_view line2, int buttonsWidth) {
    return centredBox(std::max({textWidth(line1), textWidth(line2), textWidth(title) + 4, buttonsWidth}));
}

// Opens the box's window, double frame and shadow; it closes on every way out.
Window openBox(Toolkit& tk, const Rect& box, std::uint8_t attr) {
    return Window(tk, box.row, box.col, box.rows, box.cols, attr, 2, tk.settings.DIASHADOW);
}

void fillBox(Toolkit& tk, const Rect& box, const BoxColours& colours, std::string_view title, std::string_view line1,
             std::string_view line2) {
    tk.TITLEWINDOW(tk.settings.DIATITLEPOS, title, colours.title);
    printCentred(tk, box, kLineOffset, line1, colours.box);
    printCentred(tk, box, kLineOffset + 1, line2, colours.box);
    tk.screen().showCursor(false);
}

// The hot letters of the boxes are plain ASCII letters, typed in either case.
bool isLetter(std::uint16_t key, char upper) {
    const std::uint8_t typed = pc::keyChar(key);
    return typed == upper || typed == upper - 'A' + 'a';
}

}  // namespace

void Toolkit::ERRCTRL(std::string_view line1, std::string_view line2) {
    const std::string button = "  ^Ok  ";
    const int buttonWidth = raisedButtonWidth(parseHotText(button));
    const BoxColours& colours = dialogPalette(dialogPalette_).notice;
    const Rect box = placeBox(settings.DIAERRTITLE, line1, line2, buttonWidth);
    const Window window = openBox(*this, box, colours.box);
    if (!window.isOpen()) return;
    fillBox(*this, box, colours, settings.DIAERRTITLE, line1, line2);
    MBOX2(box.row + kButtonOffset, box.col + (box.cols - buttonWidth) / 2, button, pc::key::Enter);
    // A letter typed ahead never closes a notice unseen: only Enter, Esc or the button do.
    for (;;) {
        const std::uint16_t key = MKINP();
        if (key == pc::key::Enter || key == pc::key::Esc) return;
    }
}

int Toolkit::MSGCTRL(std::string_view title, std::string_view line1, std::string_view line2) {
    struct Choice {
        const char* text;
        char letter;
        int answer;
    };
    static constexpr std::array<Choice, 3> kChoices{{{"  ^Ja  ", 'J', 1}, {" ^Nein ", 'N', 2}, {" ^Abbruch ", 'A', 0}}};

    std::array<HotText, 3> faces;
    int rowWidth = kButtonGap * (static_cast<int>(kChoices.size()) - 1);
    for (std::size_t i = 0; i < kChoices.size(); ++i) {
        faces[i] = parseHotText(kChoices[i].text);
        rowWidth += raisedButtonWidth(faces[i]);
    }
    const DialogPalette& palette = dialogPalette(dialogPalette_);
    const Rect box = placeBox(title, line1, line2, rowWidth);
    const Window window = openBox(*this, box, palette.question.box);
    if (!window.isOpen()) return 0;
    fillBox(*this, box, palette.question, title, line1, line2);

    const int buttonRow = box.row + kButtonOffset;
    std::array<int, 3> buttonCol{};
    buttonCol[0] = box.col + (box.cols - rowWidth) / 2;
    for (std::size_t i = 1; i < kChoices.size(); ++i) buttonCol[i] = buttonCol[i - 1] + raisedButtonWidth(faces[i - 1]) + kButtonGap;

    const RaisedColours normal = raisedColoursOn(palette.question.box);
    RaisedColours chosen = normal;
    chosen.text = palette.focusText;
    chosen.hot = palette.focusHot;
    std::size_t focus = 0;
    const auto draw = [&] {
        for (std::size_t i = 0; i < kChoices.size(); ++i) {
            drawRaisedButton(screen(), buttonRow, buttonCol[i], faces[i], i == focus ? chosen : normal);
            registerArea(buttonRow, buttonCol[i], 3, raisedButtonWidth(faces[i]), pc::charKey(static_cast<std::uint8_t>(kChoices[i].letter)));
        }
    };

    for (;;) {
        draw();
        const std::uint16_t key = MKINP();
        if (key == pc::key::Esc) return 0;
        if (key == pc::key::Enter) return kChoices[focus].answer;
        for (const Choice& choice : kChoices)
            if (isLetter(key, choice.letter)) return choice.answer;
        if (key == pc::key::Tab || key == pc::key::Right || key == pc::key::Down) focus = (focus + 1) % kChoices.size();
        if (key == pc::key::ShiftTab || key == pc::key::Left || key == pc::key::Up) focus = (focus + kChoices.size() - 1) % kChoices.size();
    }
}

}  // namespace toolkit
