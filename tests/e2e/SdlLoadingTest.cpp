// SDL2 and the fifty libraries it maps are opened only when a window, the audio device or
// vibration is wanted: a headless run must not touch them, a windowed one must.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/App.h"
#include "engine/core/Log.h"
#include "engine/platform/SdlLibrary.h"
#include "tests/e2e/GameProcess.h"
#include "tests/e2e/ScratchDir.h"

using engine::Log;
using engine::LogLevel;
using engine::SdlLibrary;

namespace {

// The game binary, with the dynamic loader reporting every library it looks for on stderr.
TEST(SdlLoading, OnlyAWindowedRunOfTheBinaryLoadsSdl) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool loadsSdl;
    };
    const Case cases[] = {
        {"headless start", {"--headless", "--frames", "3"}, false},
        {"headless autoplay of a level", {"--headless", "--autoplay", "1", "--seed", "1"}, false},
        {"offscreen window", {"--frames", "3", "--window", "120x200"}, true},
    };
    for (const Case& c : cases) {
        e2e::ScratchDir dir;
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--content", TT_CONTENT_DIR, "--data-dir", dir.File("data")});
        e2e::GameRun run = e2e::GameProcess::Run(args, dir.Path(),
                                                 {{"LD_DEBUG", "libs"}, {"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}});
        if (c.loadsSdl && run.exitStatus == 2 && run.err.find("No window could be opened") != std::string::npos)
            GTEST_SKIP() << "no offscreen GL here: " << run.err;
        EXPECT_EQ(run.exitStatus, 0) << c.name << "\n" << run.err;
        // The loader's own trace proves it looked for no library at all: a typo'd name would pass.
        ASSERT_NE(run.err.find("find library=libstdc++.so.6"), std::string::npos) << c.name << ": no loader trace\n" << run.err;
        EXPECT_EQ(run.err.find(std::string("library=") + SdlLibrary::k_DefaultName) != std::string::npos, c.loadsSdl)
            << c.name << "\n" << run.err;
    }
}

struct InProcessRun {
    int status = -1;
    std::vector<engine::LogLine> lines;
};

// The app run in this process on the shipped content with `library` in place of SDL.
InProcessRun runWith(SdlLibrary& library, std::vector<std::string> args) {
    SdlLibrary::Substitute scoped(library);
    e2e::ScratchDir dir;
    args.insert(args.end(), {"--seed", "1", "--data-dir", dir.File("data")});
    Log::SetPrinting(false);
    Log::Capture capture;
    InProcessRun run;
    run.status = app::App(TT_CONTENT_DIR).Run(args);
    Log::SetPrinting(true);
    run.lines = capture.Lines();
    return run;
}

// In process: a headless run never so much as asks the table to load.
TEST(SdlLoading, AHeadlessRunNeverAsksForTheLibrary) {
    SdlLibrary untouched("libtidytown-no-such-sdl.so.0");
    InProcessRun run = runWith(untouched, {"--headless", "--frames", "5"});
    EXPECT_EQ(run.status, app::App::k_ExitOk);
    EXPECT_FALSE(untouched.Attempted());
    for (const engine::LogLine& line : run.lines) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
}

// Without the library a windowed run ends the way it does without a display: one line, exit 2.
TEST(SdlLoading, AWindowedRunWithoutTheLibraryIsOneClearErrorAndExitTwo) {
    SdlLibrary missing("libtidytown-no-such-sdl.so.0");
    InProcessRun run = runWith(missing, {"--frames", "5"});
    EXPECT_EQ(run.status, app::App::k_ExitBadInput);
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(run.lines.front().level, LogLevel::Error);
    EXPECT_EQ(run.lines.front().text,
              "No window could be opened (" + missing.Failure() +
                  "); run offscreen with SDL_VIDEODRIVER=offscreen, or use --headless to run without one");
}

}  // namespace
