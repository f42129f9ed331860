#pragma once
#include <string>
#include <vector>

namespace fuzz {

// Runs a program in its own process group with stdout and stderr in one file, and kills the
// whole group when it outlives its time.
class ChildProcess {
public:
    struct Outcome {
        int exitCode = -1;  // when it exited
        int signal = 0;     // when a signal ended it
        bool timedOut = false;
        std::string output;
    };
    static Outcome Run(const std::vector<std::string>& argv, double timeoutSeconds, const std::string& outputFile);
};

}  // namespace fuzz
