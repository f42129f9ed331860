/*
 * Starts a command with fork and exec, polls for its end every 5 ms, then reads the log file back
 * into the outcome. A normal exit fills exitCode and a fatal signal fills signal. A timeout sets
 * only timedOut and leaves the other two at their defaults, so callers have to test timedOut
 * first.
 */
#include "tools/fuzz/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace fuzz {

ChildProcess::Outcome ChildProcess::Run(const std::vector<std::string>& argv, double timeoutSeconds, const std::string& outputFile) {
    Outcome outcome;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = fork();
    if (pid < 0) {
        outcome.output = "fork failed";
        return outcome;
    }
    if (pid == 0) {
        setpgid(0, 0);
        int fd = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        execv(args[0], args.data());
        // Reached only when execv fails. _exit leaves the stdio buffers and exit handlers copied
        // from the parent alone, and the parent reads status 127.
        _exit(127);
    }
    // Parent and child both set the group, so it exists before kill(-pid) whichever of them runs
    // first.
    setpgid(pid, pid);
    auto start = std::chrono::steady_clock::now();
    int status = 0;
    while (true) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (elapsed > timeoutSeconds) {
            // The whole group: helpers the child started (the checker's play-through) go with it.
            outcome.timedOut = true;
            kill(-pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!outcome.timedOut) {
        if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
    }
    std::ifstream in(outputFile);
    std::stringstream text;
    text << in.rdbuf();
    outcome.output = text.str();
    return outcome;
}

}  // namespace fuzz
