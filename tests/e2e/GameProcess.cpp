/*
 * Starts the game binary with stdin from /dev/null and its two output streams going to files,
 * which are read back whole each time their text is wanted. The end of the child is collected with
 * waitpid; m_ended and m_status then keep the result, so that later calls answer from them and
 * leave the reaped pid alone. Run joins construction and Wait for callers that need nothing in
 * between.
 */
#include "tests/e2e/GameProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace e2e {

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using Clock = std::chrono::steady_clock;

Clock::time_point deadlineAfter(double seconds) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

GameProcess::GameProcess(const std::vector<std::string>& args, const std::string& outputDir, const Environment& env) {
    m_outPath = (std::filesystem::path(outputDir) / "stdout.txt").string();
    m_errPath = (std::filesystem::path(outputDir) / "stderr.txt").string();
    // Everything the child needs is prepared before fork: after it, only async-signal-safe calls.
    std::string binary = TT_GAME_BINARY;
    // argv points into `binary` and `copy`, so both must stay alive and unchanged until execv;
    // argv[0] is the binary's path and the nullptr ends the list.
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    argv.push_back(binary.data());
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = fork();
    // m_pid stays -1 here, so Started() is false and Wait returns at once.
    if (child < 0) return;
    if (child == 0) {
        int out = open(m_outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(m_errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int in = open("/dev/null", O_RDONLY);
        // _exit skips the exit handlers and stdio buffers inherited from the parent; a failed open
        // or execv shows up as exit status 127.
        if (out < 0 || err < 0 || in < 0) _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    m_pid = child;
}

GameProcess::~GameProcess() {
    if (m_pid > 0 && !m_ended) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, &m_status, 0);
    }
}

bool GameProcess::poll(int& status) {
    if (m_ended) {
        status = m_status;
        return true;
    }
    if (m_pid <= 0) return true;
    // With WNOHANG a child that is still running gives 0, so this never blocks.
    if (waitpid(m_pid, &m_status, WNOHANG) == m_pid) {
        m_ended = true;
        status = m_status;
        return true;
    }
    return false;
}

bool GameProcess::WaitForOutput(const std::string& text, double timeoutSeconds) {
    auto deadline = deadlineAfter(timeoutSeconds);
    int status = 0;
    while (Clock::now() < deadline) {
        if (Stdout().find(text) != std::string::npos) return true;
        // Read again after the end: the text may have been written between the search above and
        // the exit.
        if (poll(status)) return Stdout().find(text) != std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

void GameProcess::Kill(int signal) {
    if (m_pid > 0 && !m_ended) kill(m_pid, signal);
}

GameRun GameProcess::Wait(double timeoutSeconds) {
    GameRun run;
    auto deadline = deadlineAfter(timeoutSeconds);
    int status = 0;
    while (!poll(status)) {
        if (Clock::now() > deadline) {
            // A run ended here normally reports timedOut together with signal SIGKILL, and keeps
            // exitStatus at -1.
            run.timedOut = true;
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &m_status, 0);
            m_ended = true;
            status = m_status;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Without a child, status is still 0, which WIFEXITED would take for a clean exit; the check
    // keeps exitStatus at -1.
    if (m_pid > 0) {
        if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    }
    run.out = Stdout();
    run.err = Stderr();
    return run;
}

std::string GameProcess::Stdout() const { return readFile(m_outPath); }
std::string GameProcess::Stderr() const { return readFile(m_errPath); }

GameRun GameProcess::Run(const std::vector<std::string>& args, const std::string& outputDir, const Environment& env, double timeoutSeconds) {
    GameProcess process(args, outputDir, env);
    return process.Wait(timeoutSeconds);
}

}  // namespace e2e
