#include "pc/terminal_console.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace pc {

TerminalConsole::TerminalConsole(Terminal& terminal, Clock& clock, CodePage codePage)
    : terminal_(terminal), clock_(clock), caps_{terminal.linuxConsole(), codePage}, decoder_(codePage) {}

void TerminalConsole::show(const TextScreen& screen) {
    screen_ = screen;
    attend();
    draw();
}

std::optional<InputEvent> TerminalConsole::poll() {
    attend();
    readInput(0);
    return nextEvent();
}

InputEvent TerminalConsole::wait() {
    for (;;) {
        attend();
        if (auto event = nextEvent()) return *event;
        readInput(millisUntilDeadline());
    }
}

void TerminalConsole::attend() {
    if (!terminal_.takeRedraw()) return;
    view_.valid = false;
    noticeShownFor_.reset();
    draw();
}

void TerminalConsole::leave() {
    const TerminalSize size = terminal_.size();
    terminal_.write(renderClearedTerminal(size.columns, size.rows));
    view_.valid = false;
}

std::optional<ScreenPlacement> TerminalConsole::placement() const {
    const TerminalSize size = terminal_.size();
    return placeScreen(size.columns, size.rows, screen_.highWindow());
}

void TerminalConsole::draw() {
    const std::optional<ScreenPlacement> at = placement();
    if (!at) {
        const TerminalSize size = terminal_.size();
        if (noticeShownFor_ && *noticeShownFor_ == size) return;
        terminal_.write(renderTooSmall(size.columns, size.rows));
        noticeShownFor_ = size;
        view_.valid = false;
        return;
    }
    noticeShownFor_.reset();
    std::string bytes = renderScreen(view_, screen_, caps_, *at);
    if (!bytes.empty()) terminal_.write(bytes);
}

// Input that arrives while the notice hides the screen is dropped: nobody saw what it
// would act on. Mouse positions map onto the screen where it stands; clicks beside it are
// dropped.
std::optional<InputEvent> TerminalConsole::nextEvent() {
    for (;;) {
        std::optional<InputEvent> event = decoder_.next(clock_.nowMicros());
        if (!event) return std::nullopt;
        const std::optional<ScreenPlacement> at = placement();
        if (!at) continue;
        if (!event->isMouse()) return event;
        if (const std::optional<MouseEvent> onScreen = mouseOnScreen(*at, event->mouse)) {
            event->mouse = *onScreen;
            return event;
        }
    }
}

int TerminalConsole::millisUntilDeadline() {
    std::optional<std::uint64_t> deadline = decoder_.deadline();
    if (!deadline) return -1;
    std::uint64_t now = clock_.nowMicros();
    if (*deadline <= now) return 0;
    return static_cast<int>((*deadline - now + 999) / 1000);
}

void TerminalConsole::readInput(int timeoutMillis) {
    struct pollfd fds[2] = {{terminal_.inputFd(), POLLIN, 0}, {terminal_.wakeFd(), POLLIN, 0}};
    int ready = ::poll(fds, 2, timeoutMillis);
    if (ready < 0) {
        if (errno == EINTR) return;
        throw TerminalError("poll", errno);
    }
    if (fds[0].revents & POLLIN) {
        char buffer[4096];
        ssize_t n = ::read(terminal_.inputFd(), buffer, sizeof buffer);
        if (n > 0) {
            decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(n)), clock_.nowMicros());
            return;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
        if (n == 0) throw TerminalError("/dev/tty: Ende der Eingabe");
        throw TerminalError("/dev/tty", errno);
    }
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) throw TerminalError("/dev/tty: Verbindung beendet");
}

}  // namespace pc
