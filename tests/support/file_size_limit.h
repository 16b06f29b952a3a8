#pragma once
// Runs a test's body in a child process whose files may grow to `bytes` only: a write past
// that fails with EFBIG, as on a full disk (SIGXFSZ is ignored there, as in the program).
// True when the body returned true in the child.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <functional>

namespace rig {

inline bool trueWithFileSizeLimit(std::uint64_t bytes, const std::function<bool()>& body) {
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, bytes};
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace rig
