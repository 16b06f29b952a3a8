#pragma once
// The text-mode toolkit the program is written against: windows, printing, buttons (mouse
// areas), the input field, message and question boxes, help. Operation
// names are the historical ones; rows and columns count from 1; attr = background * 16 +
// foreground; all texts are code page 437.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pc/pc.h"
#include "toolkit/input_state.h"
#include "toolkit/mouse_areas.h"
#include "toolkit/mouse_handlers.h"
#include "toolkit/rect.h"
#include "toolkit/settings.h"
#include "toolkit/window_stack.h"

namespace toolkit {

// Fields of the help text: a name (shown in braces in the help file) and its value.
using HelpFields = std::vector<std::pair<std::string, std::string>>;

class Toolkit {
public:
    Toolkit(pc::Pc& pc, std::filesystem::path programDir);

    pc::Pc& pc() { return pc_; }
    pc::TextScreen& screen() { return pc_.screen(); }
    Settings settings;

    // --- start-up
    void INITHARDWARE();  // bright backgrounds, insert on, mouse ready
    void INITWINDOWS();   // no window open

    // --- windows (windows.cpp)
    // Saves what the window and its shadow cover; frame 1 single, 2 double line (in attr),
    // 0 none; interior blank in attr; shadow 0 none, even = 2 columns right and 1 row below.
    // False when 50 windows are open.
    bool OPENWINDOW(int row, int col, int rows, int cols, std::uint8_t attr, int frame, int shadow);
    void CLOSEWINDOW();  // restores the screen under the newest window
    void TITLEWINDOW(int pos, std::string_view text, std::uint8_t attr);  // pos 2: centred
    int windowCount() const;  // the frame window counts
    // The newest window's place (frame included) and shadow; what dragging it needs.
    std::optional<WindowPlace> newestWindow() const;
    void closeWindowsAbove(int count);  // closes windows until `count` are open
    // Lets the newest window be dragged by its top frame line with the left mouse button.
    // While it is dragged, MKINP moves it (with its shadow and its areas) and reports
    // kWindowMoved; MOVEWINDOW then gives its new corner and says whether it moved.
    void WPREPMOVE();
    bool MOVEWINDOW(int& row, int& col);
    static constexpr std::uint16_t kWindowMoved = 0xFF00;
    void WFILLSCREEN(std::uint8_t attr);  // whole screen with 0xB1

    // --- printing (print.cpp)
    void PRINTF(int row, int col, std::string_view text, std::uint8_t attr);
    void PRINTFM(int row, int col, std::string_view text, int start, int width, std::uint8_t attr);
    void FPRINT(int row, int col, std::string_view text);  // keeps the screen's attributes

    // --- buttons and input (buttons.cpp, input.cpp)
    // Three-row raised button; colours from the background under its top-left corner; '^'
    // marks the next character hot. A left click inside (pressed and released there) yields
    // `key`. Returns the area number, 0 when 100 areas exist. A button at the same place
    // replaces the old area.
    int MBOX2(int row, int col, std::string_view text, std::uint16_t key);
    int MBOX(int row, int col, std::string_view text, std::uint16_t key);  // flat, shadow
    // A mouse area without a drawing (row/col/rows/cols on the screen); same rules as buttons.
    int addArea(int row, int col, int rows, int cols, std::uint16_t key);
    void removeArea(int area);
    bool MINSTAT();            // key or area click waiting; does not wait
    std::uint16_t MKINP();     // waits for a key or an area click; returns its key code

    // Mouse events that no area takes go to the newest mouse handler of the topmost window
    // level (mouseRow/mouseCol/mousePressed already describe the event). A handler returns
    // the key code MKINP reports (with mouseSelect set), or 0 to let MKINP go on waiting.
    // Handlers added while a window is open go when it closes, like areas.
    using MouseHandler = MouseHandlers::Handle;
    int addMouseHandler(MouseHandler handler);
    void removeMouseHandler(int handler);
    std::uint16_t LASTKEYX() const { return input_.lastKey; }
    bool mouseSelect() const { return input_.mouseSelect; }    // the last event came from the mouse
    bool mousePressed() const { return input_.mousePressed; }  // a mouse button is held
    int mouseRow() const { return input_.mouseRow; }
    int mouseCol() const { return input_.mouseCol; }

    // --- input field (input_field.cpp)
    // Edits `variable` in a `width`-wide field at row/col. Starts empty unless the variable
    // is exactly `width` long; printable characters, Backspace, Del, Left, Right, Home, End
    // and Ins edit; Enter, Esc, any other key and typing the last position end it. The
    // result is left-aligned and blank-padded to `width`. LASTKEYX tells the ending key.
    // With STDINPDEL set, a character typed as the first key replaces the entry shown.
    void DBINP(int row, int col, std::string& variable, int width);

    // --- boxes (boxes.cpp)
    void ERRCTRL(std::string_view line1, std::string_view line2);  // titled DIAERRTITLE
    int MSGCTRL(std::string_view title, std::string_view line1, std::string_view line2);  // 1 Ja, 2 Nein, 0

    // --- modes and palettes
    void SETBLINK(int flag);  // 0 bright backgrounds, -1 (or 1) blinking
    void DIASETPALETTE(int n);
    void SETHELPPALETTE(int n);

    // --- help (help_viewer.cpp)
    // `file` is the help file's full path; nothing is looked up in the current directory.
    // Each field's "{NAME}" in the text shows its value (both code page 437).
    void HELP(const std::filesystem::path& file, std::string_view topic, const HelpFields& fields = {});

    // The program directory (host path); files and drives are the DOS layer's.
    const std::filesystem::path& EXEDIR() const { return programDir_; }

    bool insertMode() const { return input_.insertMode; }  // the keyboard's insert state, Ins toggles

private:
    int registerArea(int row, int col, int rows, int cols, std::uint16_t key);
    void moveTopWindow(int rows, int cols);
    void noteHighWindow();
    bool grabsTopWindow(int row, int col) const;
    std::optional<Input> interpret(const pc::InputEvent& event);
    std::optional<Input> interpretMouse(const pc::MouseEvent& event);
    std::uint16_t deliver(Input input);

    pc::Pc& pc_;
    std::filesystem::path programDir_;
    WindowStack windows_;       // windows.cpp
    WindowGrab grab_;           // windows.cpp, input.cpp
    MouseAreas areas_;          // buttons.cpp, input.cpp
    MouseHandlers handlers_;    // input.cpp
    InputState input_;          // input.cpp, input_field.cpp
    int dialogPalette_ = 1;     // palettes.cpp, boxes.cpp
};

// Closes the window it opened on every way out (an exception included).
class Window {
public:
    Window(Toolkit& tk, int row, int col, int rows, int cols, std::uint8_t attr, int frame, int shadow);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    void close();
    bool isOpen() const { return level_ > 0; }  // false when it could not be opened

private:
    Toolkit& tk_;
    int level_;  // window count once this one is open
};

}  // namespace toolkit
