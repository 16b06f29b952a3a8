// The terminal set-up and its undoing, on a pseudo-terminal of the test's own: a child
// process takes it as its controlling terminal, sets it up, and ends the way a test case
// says; the parent reads what reached the terminal and its modes afterwards.
#include "pc/terminal.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

constexpr char kSetUpStart[] = "\x1b[?1049h";
constexpr char kUndoEnd[] = "\x1b[?1049l";

struct Outcome {
    std::string output;    // everything the child wrote to the terminal
    int status = 0;        // from waitpid
    termios modes{};       // the terminal's modes after the child ended
};

// Runs `body` in a child whose controlling terminal is a new pseudo-terminal.
Outcome runOnPseudoTerminal(const std::function<void()>& body) {
    Outcome outcome;
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master, 0);
    EXPECT_EQ(grantpt(master), 0);
    EXPECT_EQ(unlockpt(master), 0);
    const std::string slaveName = ptsname(master);
    const pid_t child = fork();
    if (child == 0) {
        setsid();
        const int slave = open(slaveName.c_str(), O_RDWR);  // becomes the controlling terminal
        if (slave < 0) _exit(90);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDERR_FILENO);  // a sanitizer's report would only be noise here
        body();
        _exit(0);
    }
    const int slave = open(slaveName.c_str(), O_RDWR | O_NOCTTY);  // keeps the modes readable
    // Reads until the child has ended and everything it wrote is read.
    bool ended = false;
    for (;;) {
        pollfd in{master, POLLIN, 0};
        if (poll(&in, 1, ended ? 0 : 20) > 0) {
            char buffer[4096];
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n > 0) {
                outcome.output.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
        }
        if (ended) break;
        ended = waitpid(child, &outcome.status, WNOHANG) == child;
    }
    tcgetattr(slave, &outcome.modes);
    close(slave);
    close(master);
    return outcome;
}

// The child's terminal set up and then undone, in that order, with its modes back.
void expectSetUpAndUndone(const Outcome& outcome, const termios& before, const std::string& what) {
    const std::size_t setUp = outcome.output.find(kSetUpStart);
    ASSERT_NE(setUp, std::string::npos) << what << ": never set up";
    EXPECT_NE(outcome.output.find(kUndoEnd, setUp), std::string::npos) << what << ": not restored";
    EXPECT_EQ(outcome.modes.c_lflag & (ECHO | ICANON), before.c_lflag & (ECHO | ICANON)) << what;
}

termios freshModes() {
    return runOnPseudoTerminal([] {}).modes;
}

// Whether the signal's default action ends a process, seen on a child of its own: one
// that is ignored, stops or continues it lets it go on; SIGKILL and the signals the C
// library keeps for itself (which no program may catch) count as not ending here.
bool endsAProcessByDefault(int sig) {
    if (sig == SIGKILL) return false;
    const pid_t child = fork();
    if (child == 0) {
        if (signal(sig, SIG_DFL) == SIG_ERR) _exit(0);
        sigset_t all;
        sigfillset(&all);
        sigprocmask(SIG_UNBLOCK, &all, nullptr);
        raise(sig);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, WUNTRACED);
    if (WIFSTOPPED(status)) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return false;
    }
    return WIFSIGNALED(status) && WTERMSIG(status) == sig;
}

bool defaultActionInThisProcess(int sig) {
    struct sigaction current{};
    return sigaction(sig, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_DFL;
}

TEST(Terminal, EverySignalThatEndsTheProgramRestoresItAndStillEndsIt) {
    const termios before = freshModes();
    int covered = 0;
    for (int sig = 1; sig <= SIGRTMAX; ++sig) {
        if (!endsAProcessByDefault(sig)) continue;
        ++covered;
        const Outcome outcome = runOnPseudoTerminal([sig] {
            pc::Terminal terminal;
            kill(getpid(), sig);
            for (;;) pause();
        });
        const std::string what = std::string("signal ") + std::to_string(sig) + " " + strsignal(sig);
        expectSetUpAndUndone(outcome, before, what);
        if (defaultActionInThisProcess(sig))
            EXPECT_TRUE(WIFSIGNALED(outcome.status) && WTERMSIG(outcome.status) == sig) << what;
        else  // a sanitizer's handler reports and ends the program its own way
            EXPECT_FALSE(WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 0) << what;
    }
    // The classic ones, SIGSTKFLT, SIGPWR, SIGIO and the real-time signals.
    EXPECT_GE(covered, 22 + (SIGRTMAX - SIGRTMIN + 1));
}

// Recursion far deeper than any stack: each call takes another kilobyte.
volatile int gDeepest = 1 << 30;
int exhaustTheStack(int depth) {
    volatile char frame[1024];
    frame[static_cast<std::size_t>(depth) % sizeof frame] = static_cast<char>(depth);
    if (depth >= gDeepest) return frame[0];
    return exhaustTheStack(depth + 1) + frame[0];
}

TEST(Terminal, AStackOverflowRestoresIt) {
    const termios before = freshModes();
    const Outcome outcome = runOnPseudoTerminal([] {
        pc::Terminal terminal;
        exhaustTheStack(0);
    });
    expectSetUpAndUndone(outcome, before, "stack overflow");
    EXPECT_FALSE(WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 0);
}

}  // namespace
