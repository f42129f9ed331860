/*
 * Tests the game's command line at three levels: the parser called directly, the whole app run
 * inside the test process, and the built binary started as a child process. In-process runs share
 * process-wide state with the other tests (log printing, the autoplay starter, the current
 * preference store, the random source), so a test that switches printing or the starter puts it
 * back. Binary runs go through one helper that turns a command line into an exit status and the
 * two output texts, and the tests judge the game by those and by the files it leaves. Files are
 * written under a temporary folder that lives as long as the test or table case using it.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PreferenceStore.h"

namespace fs = std::filesystem;
using app::App;
using app::CommandLine;

namespace {

// Owns a uniquely named folder and deletes it with all its contents when it goes out of scope.
// Pass it by reference: a copy would hold the same path, and its destructor would remove the
// folder under the original.
class TempDir {
public:
    TempDir() {
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer;
        // afterwards the same string holds the real path.
        std::string pattern = (fs::temp_directory_path() / "tt-app-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        m_path = pattern;
    }
    ~TempDir() {
        // With an error_code, remove_all reports failure through it and not by a filesystem_error,
        // which must not escape a destructor.
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    // Only joins the path; nothing is created. Names with subfolders work, but the caller must
    // make those folders before writing into them.
    std::string File(const std::string& name) const { return (fs::path(m_path) / name).string(); }

private:
    std::string m_path;
};

// A file that cannot be opened reads as an empty string, because the iterator of a failed stream
// already equals the end iterator.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A content root holding only a small main scene, so in-process runs do not depend on the game's.
std::string makeSmallContent(const TempDir& dir) {
    fs::create_directories(dir.File("content/scenes"));
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // scene is complete on disk before a game reads it. An ofstream makes no folders, hence the
    // create_directories first.
    std::ofstream(dir.File("content/scenes/main.json")) << R"({"roots": [{"name": "Root"}]})";
    return dir.File("content");
}

// exitStatus stays -1 if the fork fails or a signal ends the child. 127 means the child could not
// open its output files or start the binary.
struct RunResult {
    int exitStatus = -1;  // -1: did not exit normally
    std::string out;
    std::string err;
};

// Runs the game binary with `args` and extra environment, its output in files (no pipe can fill
// up), killed after 60 s.
RunResult runGame(const std::vector<std::string>& args, const TempDir& dir, const std::vector<std::pair<std::string, std::string>>& env = {}) {
    RunResult result;
    const std::string outPath = dir.File("stdout.txt");
    const std::string errPath = dir.File("stderr.txt");
    pid_t child = fork();
    if (child < 0) return result;
    if (child == 0) {
        // Opening with O_TRUNC lets several runs share one TempDir: a later run starts from empty
        // files and cannot show the output of an earlier one.
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // _exit and not exit: the child is a copy of the test process, and exit would run its
        // atexit handlers and flush its copied stdio buffers a second time.
        if (out < 0 || err < 0) _exit(127);
        dup2(out, 1);
        dup2(err, 2);
        // Set after the fork, so the variables reach the game but never the test process. The
        // final 1 replaces a value already inherited.
        for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv;
        std::string binary = TT_GAME_BINARY;
        argv.push_back(binary.data());
        // execv wants pointers to writable characters, so the arguments are copied. The pointers
        // are taken once the copy is complete, and both it and binary stay alive until execv, so
        // none dangles.
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        // execv finds the end of the argument list by this null pointer.
        argv.push_back(nullptr);
        // Returns only if the binary could not be started, so the _exit after it is the failure
        // path.
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // With WNOHANG, waitpid gives 0 while the child still runs and its pid once it has ended,
    // filling in status. Polling this way leaves room for the deadline check.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            // The second, blocking wait reaps the killed child. Its status then records a signal
            // and not an exit, so exitStatus keeps its -1.
            waitpid(child, &status, 0);
            ADD_FAILURE() << "the game did not finish within 60 s";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    // Read only after the wait, when the game has finished writing.
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    return result;
}

}  // namespace

// --- the command line, parsed in process ------------------------------------------------

TEST(CommandLine, ReadsEveryFlagInBothForms) {
    // Mixes "--flag value" and "--flag=value" in one line. The seed is 2^64 - 1, the largest
    // unsigned 64-bit value, which a signed parse could not hold.
    auto r = CommandLine::Parse({"--frames", "120", "--autoplay=3", "--window", "1080x1920", "--data-dir", "/d", "--content=/c",
                                 "--seed", "18446744073709551615", "--screenshot", "shot.png", "--check-content", "--frame-stats", "--careless=0.3"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.options.carelessRate, 0.3);
    EXPECT_FALSE(r.options.headless);
    EXPECT_EQ(r.options.frames, 120);
    EXPECT_EQ(r.options.autoplayLevels, 3);
    EXPECT_EQ(r.options.windowSize, glm::ivec2(1080, 1920));
    EXPECT_EQ(r.options.dataDir, "/d");
    EXPECT_EQ(r.options.contentDir, "/c");
    EXPECT_EQ(r.options.seed, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(r.options.screenshotFile, "shot.png");
    EXPECT_TRUE(r.options.checkContent);
    EXPECT_TRUE(r.options.frameStats);

    auto defaults = CommandLine::Parse({});
    ASSERT_TRUE(defaults.ok);
    EXPECT_EQ(defaults.options.windowSize, glm::ivec2(540, 960));
    // An absent option is distinct from a given zero: here frames has no value, while "--frames 0"
    // below must come back as 0.
    EXPECT_FALSE(defaults.options.frames.has_value());
    EXPECT_FALSE(defaults.options.seed.has_value());
    EXPECT_FALSE(defaults.options.carelessRate.has_value());
    EXPECT_FALSE(defaults.options.frameStats);

    // When a flag is repeated the last one wins, so 5 gives way to 0.
    auto later = CommandLine::Parse({"--headless", "--frames", "5", "--frames", "0"});
    ASSERT_TRUE(later.ok);
    EXPECT_TRUE(later.options.headless);
    EXPECT_EQ(later.options.frames, 0);
}

// A command line and the complete error text it must produce.
struct BadLine {
    std::vector<std::string> args;
    const char* error;
};

TEST(CommandLine, RejectsBadFlagsAndValuesNamingTheFlag) {
    // The rows probe the edges of each rule. 99999999999 is all digits but exceeds 2147483647, the
    // 32-bit int limit; 8193 is one past the largest window side; "nan" compares false with both 0
    // and 1, so a test for "below 0 or above 1" alone would let it through. The rows with a bad
    // careless rate also pass --autoplay, so that the error is about the rate and not the missing
    // companion flag.
    const BadLine cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"-h"}, "unknown option -h"},
        {{"level3"}, "unexpected argument level3"},
        {{"--frames"}, "--frames needs a whole number of frames, 0 or more"},
        {{"--frames", "ten"}, "--frames needs a whole number of frames, 0 or more, not \"ten\""},
        {{"--frames", "-1"}, "--frames needs a whole number of frames, 0 or more, not \"-1\""},
        {{"--frames", "12x"}, "--frames needs a whole number of frames, 0 or more, not \"12x\""},
        {{"--frames", "99999999999"}, "--frames needs a whole number of frames, 0 or more, not \"99999999999\""},
        {{"--autoplay", "0"}, "--autoplay needs a whole number of levels, 1 or more, not \"0\""},
        {{"--window", "540"}, "--window needs a size such as 540x960, each side 1 to 8192 pixels, not \"540\""},
        {{"--window", "0x960"}, "--window needs a size such as 540x960, each side 1 to 8192 pixels, not \"0x960\""},
        {{"--window", "540x960x2"}, "--window needs a size such as 540x960, each side 1 to 8192 pixels, not \"540x960x2\""},
        {{"--window", "16384x16384"}, "--window needs a size such as 540x960, each side 1 to 8192 pixels, not \"16384x16384\""},
        {{"--window", "8193x100"}, "--window needs a size such as 540x960, each side 1 to 8192 pixels, not \"8193x100\""},
        {{"--seed", "-4"}, "--seed needs a whole number, 0 or more, not \"-4\""},
        {{"--autoplay", "3", "--careless", "1.5"}, "--careless needs a rate from 0 to 1, not \"1.5\""},
        {{"--autoplay", "3", "--careless", "-0.1"}, "--careless needs a rate from 0 to 1, not \"-0.1\""},
        {{"--autoplay", "3", "--careless", "nan"}, "--careless needs a rate from 0 to 1, not \"nan\""},
        {{"--careless", "0.3"}, "--careless needs --autoplay N"},
        {{"--data-dir="}, "--data-dir needs a folder, not \"\""},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--frame-stats=1"}, "--frame-stats takes no value"},
        {{"--headless", "--screenshot", "a.png"}, "--screenshot needs a window; it cannot be used with --headless"},
    };
    for (const BadLine& c : cases) {
        auto r = CommandLine::Parse(c.args);
        EXPECT_FALSE(r.ok) << c.error;
        EXPECT_EQ(r.error, c.error);
    }
}

// --- the app, run in process --------------------------------------------------------------

TEST(App, HeadlessRunsExactlyTheFramesAskedAtAFixedSixtiethOfASecond) {
    TempDir dir;
    // Printing is a process-wide switch. It goes back on right after Run, before the first ASSERT,
    // because a failing ASSERT returns from the test at once and would leave later tests silent.
    engine::Log::SetPrinting(false);
    App game(makeSmallContent(dir));
    int status = game.Run({"--headless", "--frames", "120", "--seed", "7", "--data-dir", dir.File("data")});
    engine::Log::SetPrinting(true);
    ASSERT_EQ(status, 0);
    ASSERT_NE(game.GetRuntime(), nullptr);
    EXPECT_EQ(game.GetRuntime()->Clock().frameCount, 120);
    // 120 frames of 1/60 s make 2.0 s; the tolerance absorbs the rounding of the step. Wall-clock
    // time would not give this figure reliably.
    EXPECT_NEAR(game.GetRuntime()->Clock().unscaledTime, 2.0, 1e-6);
    // The store the game writes to is the one in --data-dir.
    ASSERT_NE(engine::PreferenceStore::Current(), nullptr);
    EXPECT_EQ(engine::PreferenceStore::Current()->FilePath(), dir.File("data/prefs.db"));
}

TEST(App, TheSeedMakesTheRandomSourceRepeat) {
    TempDir dir;
    const std::string content = makeSmallContent(dir);
    // Draws from the global random source after Run, while the app is still alive, so the numbers
    // depend on the seed and on whatever the three frames drew. The runs share one data folder, so
    // later ones find the store left by earlier ones.
    auto drawAfterRun = [&](const char* seed) {
        App game(content);
        engine::Log::SetPrinting(false);
        int status = game.Run({"--headless", "--frames", "3", "--seed", seed, "--data-dir", dir.File("data")});
        engine::Log::SetPrinting(true);
        EXPECT_EQ(status, 0);
        std::vector<int> draws;
        // Eight draws from about 2^30 values make a chance match between two different seeds
        // practically impossible.
        for (int i = 0; i < 8; ++i) draws.push_back(engine::Random::Range(0, 1 << 30));
        return draws;
    };
    EXPECT_EQ(drawAfterRun("42"), drawAfterRun("42"));
    EXPECT_NE(drawAfterRun("42"), drawAfterRun("43"));
}

TEST(App, ExitRequestedDuringTheRunEndsItWithThatStatus) {
    TempDir dir;
    bool called = false;
    // Replaces the process-wide starter and keeps the one it returns. The new one captures the
    // local called by reference, so it must not stay installed after this test.
    App::AutoplayStarter real = App::SetAutoplayStarter([&](App& game, int levels) {
        called = true;
        EXPECT_EQ(levels, 2);
        EXPECT_EQ(App::Current(), &game);
        game.RequestExit(App::k_ExitFailed);
        return true;
    });
    App game(makeSmallContent(dir));
    engine::Log::SetPrinting(false);
    int status = game.Run({"--headless", "--autoplay", "2", "--data-dir", dir.File("data")});
    engine::Log::SetPrinting(true);
    // Put back before the checks, so the other tests get the real starter again.
    App::SetAutoplayStarter(std::move(real));
    EXPECT_TRUE(called);
    EXPECT_EQ(status, App::k_ExitFailed);
    // The starter runs before the first frame, so an exit requested there ends the run with no
    // frame counted.
    EXPECT_EQ(game.GetRuntime()->Clock().frameCount, 0);
    // Current() names the app only during Run: it was &game inside the starter and is null here
    // although game still exists.
    EXPECT_EQ(App::Current(), nullptr);
}

// --- the built binary ---------------------------------------------------------------------

TEST(AppBinary, ABadCommandLinePrintsTheUsageAndExitsWithTwo) {
    TempDir dir;
    const std::vector<std::vector<std::string>> lines = {{"--bogus"}, {"--frames", "lots"}, {"--window", "wide"}, {"--headless", "extra"}};
    for (const auto& line : lines) {
        RunResult r = runGame(line, dir);
        EXPECT_EQ(r.exitStatus, 2) << line[0];
        EXPECT_NE(r.err.find("usage: tidytown"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("--data-dir DIR"), std::string::npos);
        // Usage printed because of an error belongs on stderr alone; only --help puts it on
        // stdout.
        EXPECT_EQ(r.out, "");
    }
}

TEST(AppBinary, HelpPrintsTheUsageAndExitsWithZero) {
    TempDir dir;
    RunResult r = runGame({"--help"}, dir);
    EXPECT_EQ(r.exitStatus, 0);
    // rfind with position 0 can match only at the very start, so this means "begins with".
    EXPECT_EQ(r.out.rfind("usage: tidytown", 0), 0u) << r.out;
    for (const char* flag : {"--headless", "--frames N", "--autoplay N", "--screenshot FILE", "--window WxH", "--data-dir DIR", "--content DIR",
                             "--seed N", "--check-content", "--frame-stats"})
        EXPECT_NE(r.out.find(flag), std::string::npos) << flag;
}

TEST(AppBinary, AHeadlessRunOfTheShippedContentEndsCleanly) {
    TempDir dir;
    RunResult r = runGame({"--headless", "--frames", "120", "--data-dir", dir.File("data")}, dir);
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir.File("data/prefs.db")));
    EXPECT_EQ(r.err.find("[error]"), std::string::npos) << r.err;
}

TEST(AppBinary, FrameStatsPrintsOneSummaryOfTheFramesRun) {
    TempDir dir;
    RunResult r = runGame({"--headless", "--frames", "30", "--frame-stats", "--data-dir", dir.File("data")}, dir);
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_NE(r.out.find("Frame CPU over 30 frames: min "), std::string::npos) << r.out;
    for (const char* part : {" ms, median ", " ms, p99 ", " ms, max "}) EXPECT_NE(r.out.find(part), std::string::npos) << r.out;

    // The same run without the flag, to show that the summary appears only on request.
    RunResult quiet = runGame({"--headless", "--frames", "30", "--data-dir", dir.File("data")}, dir);
    EXPECT_EQ(quiet.out.find("Frame CPU"), std::string::npos) << quiet.out;
}

TEST(AppBinary, AMissingContentFolderIsOneClearErrorAndExitTwo) {
    TempDir dir;
    RunResult r = runGame({"--headless", "--frames", "5", "--content", dir.File("no-such-content"), "--data-dir", dir.File("data")}, dir);
    EXPECT_EQ(r.exitStatus, 2);
    // Compares the whole of stderr, so a second message of any kind fails the test.
    EXPECT_EQ(r.err, "[error] Content folder " + dir.File("no-such-content") + " was not found\n");
}

// A content root made in the test: a main scene with the given text, or none at all.
struct ContentCase {
    const char* name;
    const char* mainScene;  // null: no scenes/main.json
    int exitStatus;
    const char* errorFragment;  // must appear on stderr; null: stderr has no error line
};

TEST(AppBinary, TheMainSceneDecidesWhetherTheRunStarts) {
    const ContentCase cases[] = {
        {"a small valid scene", R"({"roots": [{"name": "Root", "children": [{"name": "Child"}]}]})", 0, nullptr},
        {"no main scene", nullptr, 2, "The main scene scenes/main.json was not found in "},
        {"broken JSON", R"({"roots": [{"name": "Root",)", 2, "The main scene scenes/main.json has 1 content problem(s), listed above; the game cannot start"},
        {"an unknown component", R"({"roots": [{"name": "Root", "components": [{"type": "NoSuchBehaviour"}]}]})", 2,
         "content problem(s), listed above; the game cannot start"},
    };
    // A new folder per case matters for the row without a main scene: a shared one would still
    // hold the scene written by the row before it.
    for (const ContentCase& c : cases) {
        TempDir dir;
        fs::create_directories(dir.File("content/scenes"));
        if (c.mainScene) {
            std::ofstream(dir.File("content/scenes/main.json")) << c.mainScene;
        }
        RunResult r = runGame({"--headless", "--frames", "10", "--content", dir.File("content"), "--data-dir", dir.File("data")}, dir);
        EXPECT_EQ(r.exitStatus, c.exitStatus) << c.name << "\n" << r.err;
        if (c.errorFragment) {
            EXPECT_NE(r.err.find(c.errorFragment), std::string::npos) << c.name << "\n" << r.err;
        } else {
            EXPECT_EQ(r.err.find("[error]"), std::string::npos) << c.name << "\n" << r.err;
        }
    }
}

TEST(AppBinary, AWindowedRunWritesTheLastFrameAsAScreenshot) {
    TempDir dir;
    fs::create_directories(dir.File("content/scenes"));
    std::ofstream(dir.File("content/scenes/main.json")) << R"({"roots": [{"name": "Root"}]})";
    const std::string shot = dir.File("shot.png");
    RunResult r = runGame({"--frames", "5", "--window", "200x300", "--screenshot", shot, "--content", dir.File("content"), "--data-dir", dir.File("data")},
                          dir, {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}});
    // Skips only on the exact pair of status 2 and the window message, which means the machine has
    // no offscreen GL. Any other failure falls through to the ASSERT.
    if (r.exitStatus == 2 && r.err.find("No window could be opened") != std::string::npos) GTEST_SKIP() << "no offscreen GL here: " << r.err;
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    // A PNG file of the window's size: signature, then the IHDR width and height (big-endian).
    std::string png = readFile(shot);
    // Guards the indexing below: the height occupies bytes 20 to 23.
    ASSERT_GT(png.size(), 24u);
    // Starts at 1 because the first byte of the PNG signature is not a letter.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // The inner cast to uint8_t stops sign extension where char is signed. The width 200 ends in
    // the byte 0xC8, which would otherwise widen to 0xFFFFFFC8. The height 300 is 0x012C, read as
    // 1 * 256 + 44.
    auto be32 = [&](std::size_t at) {
        return (std::uint32_t(std::uint8_t(png[at])) << 24) | (std::uint32_t(std::uint8_t(png[at + 1])) << 16) |
               (std::uint32_t(std::uint8_t(png[at + 2])) << 8) | std::uint32_t(std::uint8_t(png[at + 3]));
    };
    EXPECT_EQ(be32(16), 200u);
    EXPECT_EQ(be32(20), 300u);
}

TEST(AppBinary, AWindowThatCannotOpenIsOneClearErrorAndExitTwo) {
    TempDir dir;
    // The dummy video driver has no GL, so the window can never be made.
    RunResult r = runGame({"--frames", "5", "--data-dir", dir.File("data")}, dir, {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_NE(r.err.find("[error] No window could be opened ("), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("run offscreen with SDL_VIDEODRIVER=offscreen, or use --headless to run without one"), std::string::npos) << r.err;
    // One line says it all: no other error or warning before it.
    std::size_t problems = 0;
    // Searching on from at + 1 steps past the match just counted; starting again from at would
    // find it forever.
    for (std::size_t at = r.err.find("[error]"); at != std::string::npos; at = r.err.find("[error]", at + 1)) ++problems;
    for (std::size_t at = r.err.find("[warning]"); at != std::string::npos; at = r.err.find("[warning]", at + 1)) ++problems;
    EXPECT_EQ(problems, 1u) << r.err;
}

TEST(AppBinary, CheckContentReportsProblemsByFileAndExitsNonZero) {
    struct CheckCase {
        const char* name;
        const char* mainScene;
        int exitStatus;
        const char* summary;
    };
    // The first row has three problems: no level manager, no level, no main camera. The second
    // lacks the same three and adds an unknown component, which makes four.
    const CheckCase cases[] = {
        // Well-formed, but without a level manager, a level or a main camera the game cannot play it.
        {"nothing to play", R"({"roots": [{"name": "Root"}]})", 1, "Content check: 3 problems\n"},
        {"unknown component", R"({"roots": [{"name": "Root", "components": [{"type": "NoSuchBehaviour"}]}]})", 1, "Content check: 4 problems\n"},
    };
    for (const CheckCase& c : cases) {
        TempDir dir;
        fs::create_directories(dir.File("content/scenes"));
        std::ofstream(dir.File("content/scenes/main.json")) << c.mainScene;
        RunResult r = runGame({"--check-content", "--content", dir.File("content")}, dir);
        EXPECT_EQ(r.exitStatus, c.exitStatus) << c.name << "\n" << r.out << r.err;
        // The summary must be the last thing printed, after the problems it counts.
        EXPECT_TRUE(r.out.ends_with(c.summary)) << c.name << "\n" << r.out;
        if (c.exitStatus != 0) {
            EXPECT_NE(r.out.find("scenes/main.json"), std::string::npos) << r.out;
        }
        // Checking never opens a store.
        EXPECT_FALSE(fs::exists(dir.File("data")));
    }
}
