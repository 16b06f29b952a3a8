#pragma once
// The controlling terminal, /dev/tty, in the program's mode: raw input (signals from the
// keyboard kept), the alternate screen, no line wrap, mouse reporting with button motion
// in SGR form, the cursor hidden. Everything is undone on every way out: normally by the
// destructor, and by the signal handlers on every signal whose default action ends the
// program, the fatal ones included (written with async-signal-safe calls only, run on an
// alternate signal stack so that a stack overflow is caught too; then the signal does what
// it did before). SIGTSTP undoes it before the program stops, SIGCONT sets it up again.
// Only one Terminal exists at a time.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pc {

// No terminal to talk to, or it went away. what() names the place ("/dev/tty") or, without
// a system error behind it, says what happened; code() is the errno value, else 0.
class TerminalError : public std::runtime_error {
public:
    explicit TerminalError(const std::string& what, int code = 0) : std::runtime_error(what), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

struct TerminalSize {
    int columns = 80;
    int rows = 25;
    bool operator==(const TerminalSize&) const = default;
};

class Terminal {
public:
    // Opens /dev/tty and sets it up; throws TerminalError when there is no terminal.
    Terminal();
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    int inputFd() const { return fd_; }
    // Readable when a signal asked for attention (resize, continue); drain with takeRedraw.
    int wakeFd() const;
    // True once after the terminal was resized or set up again: redraw everything.
    bool takeRedraw();

    TerminalSize size() const;
    bool linuxConsole() const { return linuxConsole_; }

    // Writes all bytes; throws TerminalError when the terminal is gone.
    void write(std::string_view bytes);
    void ringBell() { write("\a"); }

    // Undoes the set-up now (also done by the destructor); idempotent.
    void restore();

private:
    int fd_ = -1;
    bool linuxConsole_ = false;
};

}  // namespace pc
