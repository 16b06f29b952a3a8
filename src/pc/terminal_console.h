#pragma once
// The console of the real program: the text screen on the terminal through the diffing
// writer, keys and mouse from it through the decoder. Waiting blocks in poll() on the
// terminal (with the Esc time-out when a sequence is unfinished), never spins. A resize
// redraws everything; the screen stands where screen_placement.h puts it, and while the
// terminal is smaller than 80 x 23 a notice stands in place of the screen and input is set
// aside unseen.

#include <optional>

#include "pc/clock.h"
#include "pc/console.h"
#include "pc/terminal.h"
#include "pc/terminal_input.h"
#include "pc/terminal_output.h"

namespace pc {

class TerminalConsole final : public Console {
public:
    // `codePage`: the character set of the whole screen, its keys too.
    TerminalConsole(Terminal& terminal, Clock& clock, CodePage codePage = CodePage::Cp437);

    void show(const TextScreen& screen) override;
    std::optional<InputEvent> poll() override;
    InputEvent wait() override;

    // The program's end: the whole terminal cleared to light grey on black, the cursor at
    // its top left, so a terminal without an alternate screen is left clean.
    void leave();

private:
    void attend();  // after a resize or a continue: everything anew
    void draw();
    std::optional<ScreenPlacement> placement() const;  // nothing while too small
    std::optional<InputEvent> nextEvent();
    void readInput(int timeoutMillis);
    int millisUntilDeadline();

    Terminal& terminal_;
    Clock& clock_;
    TerminalCaps caps_;
    TerminalDecoder decoder_;
    TerminalView view_;
    TextScreen screen_;
    std::optional<TerminalSize> noticeShownFor_;
};

}  // namespace pc
