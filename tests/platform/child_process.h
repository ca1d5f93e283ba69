#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace cc::testing {

// Runs `body` in a forked child and returns its exit code (-1 if it did not exit normally). The
// child leaves with _exit: no destructors, no atexit handlers, like a process that is killed.
inline int runInChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace cc::testing
