#include "pc/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace pc {

namespace {

// Alternate screen, no line wrap, cursor hidden, mouse presses, button motion, SGR form.
constexpr char kSetUp[] = "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr char kUndo[] = "\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l";

// The state the signal handlers reach: plain values only, set up before the handlers.
int gFd = -1;
int gWake[2] = {-1, -1};
struct termios gSaved;
struct termios gRaw;
volatile sig_atomic_t gProgramMode = 0;
volatile sig_atomic_t gRedraw = 0;

// The signals whose default action is to ignore them, to stop or to continue the program;
// every other signal ends it (SIGKILL and the C library's own signals cannot be caught).
bool endsTheProgram(int sig) {
    switch (sig) {
        case SIGCHLD: case SIGURG: case SIGWINCH: case SIGSTOP: case SIGTSTP: case SIGTTIN: case SIGTTOU: case SIGCONT:
            return false;
        default:
            return true;
    }
}

// The processor's faults and the signals a system call or abort() raises in the thread
// itself; every other ending signal may arrive from outside at any moment.
bool raisedByTheProgram(int sig) {
    switch (sig) {
        case SIGSEGV: case SIGBUS: case SIGFPE: case SIGILL: case SIGTRAP: case SIGSYS: case SIGABRT: case SIGPIPE:
            return true;
        default:
            return false;
    }
}

bool handledOtherwise(int sig) { return sig == SIGTSTP || sig == SIGCONT || sig == SIGWINCH; }

// The signals that arrive from outside: kept out of each other's handlers and out of the
// moments ordinary code changes the terminal. Filled before the handlers are installed.
sigset_t gAsyncSignals;
// The earlier action of each signal we handle, by signal number.
struct sigaction gPrevious[_NSIG];
bool gHandled[_NSIG];

// The handlers run on a stack of their own, so a stack overflow still restores the
// terminal. Large enough for a sanitizer's report that runs on it after ours.
alignas(16) char gSignalStack[256 * 1024];
stack_t gPreviousSignalStack;

// Async-signal-safe from here to the handlers.
void writeRaw(const char* bytes, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(gFd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
}

void wake() {
    char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(gWake[1], &byte, 1);
}

void enterProgramMode() {
    tcsetattr(gFd, TCSANOW, &gRaw);
    writeRaw(kSetUp, sizeof kSetUp - 1);
    gProgramMode = 1;
    gRedraw = 1;
    wake();
}

void leaveProgramMode() {
    if (!gProgramMode) return;
    writeRaw(kUndo, sizeof kUndo - 1);
    tcsetattr(gFd, TCSANOW, &gSaved);
    gProgramMode = 0;
}

bool isFault(int sig) { return sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL; }

// The terminal is put back, then the signal does what it did before (ending the program,
// or a sanitizer's report): its earlier action is installed again and the signal raised;
// a fault the processor raised needs no raising: returning repeats the instruction. (A
// trap or a refused system call does not repeat, so those are always raised.)
void onEndingSignal(int sig, siginfo_t* info, void*) {
    int savedErrno = errno;
    leaveProgramMode();
    sigaction(sig, &gPrevious[sig], nullptr);
    if (!isFault(sig) || info->si_code <= 0) raise(sig);
    errno = savedErrno;
}

void onStop(int, siginfo_t*, void*) {
    int savedErrno = errno;
    leaveProgramMode();
    struct sigaction ours;
    sigaction(SIGTSTP, &gPrevious[SIGTSTP], &ours);
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    raise(SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tstp, nullptr);  // stops here until SIGCONT
    sigaction(SIGTSTP, &ours, nullptr);
    enterProgramMode();
    errno = savedErrno;
}

void onContinue(int, siginfo_t*, void*) {
    int savedErrno = errno;
    enterProgramMode();
    errno = savedErrno;
}

void onResize(int, siginfo_t*, void*) {
    int savedErrno = errno;
    gRedraw = 1;
    wake();
    errno = savedErrno;
}

void collectAsyncSignals() {
    sigemptyset(&gAsyncSignals);
    for (int sig = 1; sig <= SIGRTMAX; ++sig)
        if (handledOtherwise(sig) || (endsTheProgram(sig) && !raisedByTheProgram(sig))) sigaddset(&gAsyncSignals, sig);
}

// Keeps the handlers out while ordinary code changes the terminal.
class SignalBlock {
public:
    SignalBlock() { pthread_sigmask(SIG_BLOCK, &gAsyncSignals, &old_); }
    ~SignalBlock() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }

private:
    sigset_t old_;
};

// A signal ignored when the program started (nohup, background jobs) stays ignored.
void install(int sig, void (*handler)(int, siginfo_t*, void*)) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_sigaction = handler;
    action.sa_mask = gAsyncSignals;
    action.sa_flags = SA_SIGINFO | SA_RESTART | SA_ONSTACK;
    struct sigaction& previous = gPrevious[sig];
    if (sigaction(sig, nullptr, &previous) != 0) return;  // not a signal a program may catch
    if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN) return;
    gHandled[sig] = sigaction(sig, &action, nullptr) == 0;
}

void installSignalStack() {
    stack_t ours;
    ours.ss_sp = gSignalStack;
    ours.ss_size = sizeof gSignalStack;
    ours.ss_flags = 0;
    sigaltstack(&ours, &gPreviousSignalStack);
}

void uninstallSignalStack() {
    stack_t current;
    if (sigaltstack(nullptr, &current) != 0 || current.ss_sp != gSignalStack) return;  // someone else's now
    if (gPreviousSignalStack.ss_flags & SS_DISABLE) {
        stack_t none{};
        none.ss_flags = SS_DISABLE;
        sigaltstack(&none, nullptr);
    } else {
        sigaltstack(&gPreviousSignalStack, nullptr);
    }
}

void installHandlers() {
    installSignalStack();
    for (int sig = 1; sig <= SIGRTMAX; ++sig)
        if (endsTheProgram(sig)) install(sig, onEndingSignal);
    install(SIGTSTP, onStop);
    install(SIGCONT, onContinue);
    install(SIGWINCH, onResize);
}

void uninstallHandlers() {
    for (int sig = 1; sig <= SIGRTMAX; ++sig) {
        if (!gHandled[sig]) continue;
        sigaction(sig, &gPrevious[sig], nullptr);
        gHandled[sig] = false;
    }
    uninstallSignalStack();
}

struct termios rawMode(struct termios mode) {
    mode.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);  // ISIG stays: Ctrl+C, Ctrl+Z
    mode.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    mode.c_cflag |= CS8;
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    return mode;
}

}  // namespace

Terminal::Terminal() {
    if (gFd >= 0) throw TerminalError("the terminal is open already");
    fd_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) throw TerminalError("/dev/tty", errno);
    struct termios saved;
    if (tcgetattr(fd_, &saved) != 0) {
        const int error = errno;
        ::close(fd_);
        throw TerminalError("/dev/tty", error);
    }
    if (pipe2(gWake, O_NONBLOCK | O_CLOEXEC) != 0) {
        const int error = errno;
        ::close(fd_);
        throw TerminalError("pipe", error);
    }
    const char* term = std::getenv("TERM");
    linuxConsole_ = term && std::strncmp(term, "linux", 5) == 0;

    collectAsyncSignals();
    SignalBlock block;
    gFd = fd_;
    gSaved = saved;
    gRaw = rawMode(saved);
    installHandlers();
    enterProgramMode();
}

Terminal::~Terminal() {
    restore();
    ::close(gWake[0]);
    ::close(gWake[1]);
    gWake[0] = gWake[1] = -1;
    ::close(fd_);
    gFd = -1;
}

void Terminal::restore() {
    SignalBlock block;
    if (gFd < 0) return;
    leaveProgramMode();
    uninstallHandlers();
}

int Terminal::wakeFd() const { return gWake[0]; }

bool Terminal::takeRedraw() {
    char buffer[64];
    while (::read(gWake[0], buffer, sizeof buffer) > 0) {
    }
    if (!gRedraw) return false;
    gRedraw = 0;
    return true;
}

TerminalSize Terminal::size() const {
    struct winsize ws;
    if (ioctl(fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return TerminalSize{};
    return TerminalSize{ws.ws_col, ws.ws_row};
}

void Terminal::write(std::string_view bytes) {
    SignalBlock block;  // a stop or resize must not land inside an escape sequence
    while (!bytes.empty()) {
        ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            struct pollfd out{fd_, POLLOUT, 0};
            ::poll(&out, 1, -1);
            continue;
        }
        if (n <= 0) throw TerminalError("/dev/tty", n < 0 ? errno : EIO);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace pc
