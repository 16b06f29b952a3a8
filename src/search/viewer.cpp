#include "search/viewer.h"

#include <string>
#include <utility>

#include "dos/cp437.h"
#include "dos/find.h"
#include "dos/text_file.h"
#include "frame/menu_buttons.h"
#include "frame/message_area.h"
#include "frame/program_files.h"
#include "frame/program_state.h"
#include "search/text_window.h"

using frame::Programm;

namespace search {

namespace {

constexpr std::uint8_t kFrameAttr = 0x31;  // blue on cyan
constexpr std::uint8_t kTitleAttr = 0x3F;  // bright white on cyan
constexpr std::uint8_t kTextAttr = 0x30;   // black on cyan
constexpr std::uint8_t kHintAttr = 0x75;   // magenta on light grey

// Reads the result into the buffer; false (with the message) when it has too many lines.
bool load(Programm& p, std::string_view fileName, TextBuffer& buffer) {
    const std::string name(fileName);
    auto file = dos::openHostFileNoLink(p.datei(name), name);
    dos::LineReader lines(*file);
    std::size_t count = 0;
    std::string line;
    while (lines.next(line)) {
        buffer[count] = line;
        if (++count > kMostResultLines) {
            file.reset();
            BEEP(p);
            BEEP(p);
            p.tk.ERRCTRL(dos::cp437("Zu viele Fundstellen!"), dos::cp437("Bitte wählen Sie gezielter aus"));
            return false;
        }
    }
    return true;
}

// The window in one size after another until ESC; F5 switches sizes, any other key reopens
// it at line 1, column 1.
void frameLoop(Programm& p, const TextBuffer& buffer) {
    toolkit::WindowPlace current{{3, 6, 19, 70}, 2};
    toolkit::WindowPlace other{{1, 1, 24, 80}, 0};
    for (;;) {
        toolkit::Window window(p.tk, current.row, current.col, current.rows, current.cols, kFrameAttr, 1, current.shadow);
        p.tk.WPREPMOVE();
        p.tk.TITLEWINDOW(2, dos::cp437(" DATEI-SUCHE "), kTitleAttr);
        HANDLETXTWIN(p.tk, current.row, current.col, current.rows, current.cols, buffer, kTextAttr);
        window.close();
        const std::uint16_t key = p.tk.LASTKEYX();
        if (key == pc::key::F5)
            std::swap(current, other);
        else if (key == pc::key::Esc)
            return;
    }
}

}  // namespace

void showResult(Programm& p, std::string_view fileName) {
    if (!frame::files::exists(p.dir, fileName)) {
        LOESCHEN(p);
        return;
    }
    TextBuffer buffer;
    if (!load(p, fileName, buffer)) return;
    std::string hint = dos::cp437(" <F5> FENSTER-ZOOM ");
    hint.resize(42, ' ');
    p.tk.PRINTF(25, 1, hint, kHintAttr);
    frameLoop(p, buffer);
    drawStatusZeile(p);
    LOESCHEN(p);
    frame::files::removeResults(p.dir);
}

}  // namespace search
