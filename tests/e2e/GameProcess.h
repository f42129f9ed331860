#pragma once
#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace e2e {

// What a finished run of the game binary left behind.
struct GameRun {
    int exitStatus = -1;   // -1: it did not exit by itself
    int signal = 0;        // the signal that ended it, or 0
    bool timedOut = false;
    std::string out;
    std::string err;
};

// The built game binary (TT_GAME_BINARY) as a child process, its output in files under a
// folder of the test (no pipe can fill up), with a hard time limit on every wait.
class GameProcess {
public:
    using Environment = std::vector<std::pair<std::string, std::string>>;

    // Starts the game; `outputDir` receives stdout.txt and stderr.txt.
    GameProcess(const std::vector<std::string>& args, const std::string& outputDir, const Environment& env = {});
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool Started() const { return m_pid > 0; }
    // Waits until stdout holds `text` (true) or the process ended or time ran out (false).
    bool WaitForOutput(const std::string& text, double timeoutSeconds);
    // Sends `signal` now (SIGKILL: no quit callbacks, nothing flushed).
    void Kill(int signal);
    // Waits for the end; a process still running after the timeout is killed and marked.
    GameRun Wait(double timeoutSeconds);

    std::string Stdout() const;
    std::string Stderr() const;

    // Starts, waits (killing it after `timeoutSeconds`) and returns the run. The limit is generous:
    // a windowed run on a software GPU of a loaded two-core machine takes minutes, not seconds.
    static GameRun Run(const std::vector<std::string>& args, const std::string& outputDir, const Environment& env = {},
                       double timeoutSeconds = 240.0);

private:
    bool poll(int& status);

    pid_t m_pid = -1;
    bool m_ended = false;
    int m_status = 0;
    std::string m_outPath;
    std::string m_errPath;
};

}  // namespace e2e
