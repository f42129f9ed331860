// Damages copies of the shipped content or of a preference store and runs the game on each copy:
//   tt_fuzz content|prefs --game BIN --content DIR --work DIR [--mutations N] [--jobs J] [--seed S]
// A signal, a sanitizer report, a run over the time limit, or (content) a checker pass followed by
// a run that fails to load, fails the fuzzer (status 1). The seed fixes every mutation, whatever J.
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/fuzz/ChildProcess.h"
#include "tools/fuzz/ContentMutator.h"

namespace fs = std::filesystem;
using fuzz::ChildProcess;

namespace {

// Seconds for one child run. A content mutation makes up to two runs, so it can take about twice
// this.
constexpr double k_TimeLimit = 20.0;

struct Options {
    std::string mode, game, content, work;
    int mutations = 300, jobs = 4;
    unsigned long long seed = 1;
};

// The whole list is made before a worker starts and is only read afterwards, so the number of jobs
// can't change what is tried.
struct Mutation {
    std::string file;  // content: the damaged file; prefs: unused
    std::string text;  // content: the damaged text
    std::string what;
    std::uint64_t seed = 0;  // prefs: the damage is drawn again from this seed in the worker
};

// Shared by all workers. Counters and findings change only with the lock held, and main reads them
// without it once the workers are joined.
struct Tally {
    std::mutex lock;
    int tried = 0, rejected = 0, crashes = 0, hangs = 0, falsePasses = 0, failedRuns = 0;
    std::vector<std::string> findings;
    void add(const std::string& finding) {
        std::lock_guard<std::mutex> guard(lock);
        findings.push_back(finding);
    }
};

// Binary mode keeps each byte, which the restore in contentWorker depends on. A file that can't be
// opened reads as empty text.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream is closed at the end of the statement, so the data has left its buffer
// before a child opens the file.
void writeFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary | std::ios::trunc) << text; }

// The output is searched because an undefined behaviour report can be printed by a process that
// goes on and exits with 0.
bool sanitizerReport(const std::string& output) {
    return output.find("ERROR: AddressSanitizer") != std::string::npos || output.find("ERROR: LeakSanitizer") != std::string::npos ||
           output.find("runtime error:") != std::string::npos;
}

std::string firstError(const std::string& output) {
    auto at = output.find("[error]");
    if (at == std::string::npos) return "";
    // Without a newline after the match, find returns npos and the huge count is clamped by substr
    // to the end of the text.
    return output.substr(at, output.find('\n', at) - at);
}

// Classifies one run; true when it crashed or hung (already counted and described).
bool badEnd(const ChildProcess::Outcome& o, const std::string& label, Tally& tally) {
    // Tested first because a run killed for time reports signal 0 and would otherwise fall through
    // as a normal end. The lock is taken in here, so callers must not hold it already.
    if (o.timedOut) {
        std::lock_guard<std::mutex> guard(tally.lock);
        ++tally.hangs;
        tally.findings.push_back("HANG " + label);
        return true;
    }
    if (o.signal != 0 || sanitizerReport(o.output)) {
        std::lock_guard<std::mutex> guard(tally.lock);
        ++tally.crashes;
        tally.findings.push_back("CRASH " + label + (o.signal ? " signal " + std::to_string(o.signal) : " sanitizer") + "\n" +
                                 o.output.substr(0, 2000));
        return true;
    }
    return false;
}

void contentWorker(const Options& opt, const std::vector<Mutation>& list, std::atomic<std::size_t>& next, int id, Tally& tally) {
    // Each worker damages its own copy of the content, so parallel runs never see each other's
    // files.
    fs::path dir = fs::path(opt.work) / ("w" + std::to_string(id));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(opt.content, dir / "content", fs::copy_options::recursive);
    std::string log = (dir / "out.txt").string();
    // The atomic counter hands each index to one worker. With 300 mutations, 0 to 299 are given
    // out once, and a worker stops at its first number of 300 or more.
    for (std::size_t i; (i = next++) < list.size();) {
        const Mutation& m = list[i];
        fs::path target = dir / "content" / m.file;
        std::string original = readFile(target);
        writeFile(target, m.text);
        std::string label = "#" + std::to_string(i) + " " + m.file + ": " + m.what;
        auto check = ChildProcess::Run({opt.game, "--content", (dir / "content").string(), "--check-content"}, k_TimeLimit, log);
        bool bad = badEnd(check, "check " + label, tally);
        if (!bad) {
            // The game starts without the data of the mutation before, so a result depends on this
            // damage alone.
            fs::remove_all(dir / "data");
            // Runs even when the checker has rejected the content, since damaged content must not
            // crash or hang the game either. The log is reused, but the checker's output is
            // already held in its outcome.
            auto run = ChildProcess::Run({opt.game, "--content", (dir / "content").string(), "--headless", "--frames", "60", "--seed", "1",
                                          "--data-dir", (dir / "data").string()},
                                         k_TimeLimit, log);
            bool runBad = badEnd(run, "run " + label, tally);
            // Taken after badEnd has released the lock, and given up at the end of this block.
            // Holding it any longer would deadlock at the count of tried mutations below.
            std::lock_guard<std::mutex> guard(tally.lock);
            if (check.exitCode != 0) ++tally.rejected;
            std::string error = firstError(run.output);
            // A check status of 0 followed by a run with status 0 but an "[error]" line still
            // counts here. A check status of 1 followed by a failing run doesn't, because the
            // checker gave its warning.
            if (!runBad && check.exitCode == 0 && (run.exitCode != 0 || !error.empty())) {
                ++tally.falsePasses;
                tally.findings.push_back("CHECK PASSED, RUN FAILED " + label + " (status " + std::to_string(run.exitCode) + ") " + error);
            }
            if (check.exitCode != 0 && check.exitCode != 1) tally.findings.push_back("CHECK STATUS " + std::to_string(check.exitCode) + " " + label);
        }
        {
            std::lock_guard<std::mutex> guard(tally.lock);
            ++tally.tried;
        }
        // Reached on every path, after a crash or hang too. Without it the next mutation would run
        // on top of this one.
        writeFile(target, original);
    }
}

// Damage to a store: bytes of the file, or values of the wrong kind / beyond every range.
std::string damageStore(const fs::path& db, std::uint64_t seed) {
    // A generator of its own, seeded per mutation, makes the damage the same whichever worker
    // draws it and in whatever order.
    std::mt19937_64 random(seed);
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    std::string bytes = readFile(db);
    // Draws 3 and 4 both land in the default case, so a bad value is chosen two times in five and
    // each kind of byte damage once.
    switch (pick(5)) {
        case 0: {
            std::size_t cut = bytes.empty() ? 0 : pick(bytes.size());
            writeFile(db, bytes.substr(0, cut));
            return "truncated at " + std::to_string(cut);
        }
        case 1: {
            for (int i = 0; i < 32 && !bytes.empty(); ++i) bytes[pick(bytes.size())] = static_cast<char>(pick(256));
            writeFile(db, bytes);
            return "32 bytes overwritten";
        }
        case 2: {
            std::string junk;
            // The length runs from 0 to 8191, so the store can also become an empty file.
            for (std::size_t i = 0, n = pick(8192); i < n; ++i) junk += static_cast<char>(pick(256));
            writeFile(db, junk);
            return "replaced by " + std::to_string(junk.size()) + " random bytes";
        }
        default: {
            const char* keys[] = {"LevelSaving", "Coin", "Music", "Sound", "Vibration", "TakenStage", "FirstOpeningAfterCompletion"};
            const char* values[] = {"'text'", "X'00ff'", "1.5e300", "-5", "0", "9223372036854775807", "-9223372036854775808",
                                    "2147483648", "2147483647", "-2147483649", "NULL", "1000001"};
            std::string key = keys[pick(std::size(keys))], value = values[pick(std::size(values))];
            sqlite3* handle = nullptr;
            if (sqlite3_open(db.string().c_str(), &handle) == SQLITE_OK) {
                // The values are SQL literals and go in without added quotes: Coin with -5 ends in
                // VALUES ('Coin', -5), while 'text' brings its own quotes and X'00ff' is a blob.
                std::string sql = "INSERT OR REPLACE INTO prefs (key, value) VALUES ('" + key + "', " + value + ");";
                sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr);
            }
            // Called after a failed open as well, because SQLite usually hands back a handle even
            // then. Closing a null handle does nothing.
            sqlite3_close(handle);
            return key + " = " + value;
        }
    }
}

void prefsWorker(const Options& opt, const std::vector<Mutation>& list, std::atomic<std::size_t>& next, int id, Tally& tally,
                 const fs::path& baseline) {
    fs::path dir = fs::path(opt.work) / ("p" + std::to_string(id));
    // The log sits beside the worker's directory, not in it, because that directory is deleted
    // before each mutation.
    std::string log = (fs::path(opt.work) / ("p" + std::to_string(id) + ".txt")).string();
    for (std::size_t i; (i = next++) < list.size();) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Each mutation starts from a fresh copy of the undamaged store, so damage never adds up.
        // The content directory is shared because this mode doesn't alter it.
        fs::copy(baseline, dir / "prefs.db");
        std::string what = damageStore(dir / "prefs.db", list[i].seed);
        std::string label = "#" + std::to_string(i) + " " + what;
        auto run = ChildProcess::Run({opt.game, "--content", opt.content, "--headless", "--autoplay", "1", "--seed", "1", "--data-dir", dir.string()},
                                     k_TimeLimit, log);
        // Must come before the guard below, since badEnd takes the same lock, which isn't
        // recursive.
        bool bad = badEnd(run, "prefs " + label, tally);
        std::lock_guard<std::mutex> guard(tally.lock);
        ++tally.tried;
        // No status is excused here: a damaged store must still let the game finish with 0. A
        // crash or hang is left out because badEnd has counted it.
        if (!bad && run.exitCode != 0) {
            ++tally.failedRuns;
            tally.findings.push_back("RUN FAILED prefs " + label + " (status " + std::to_string(run.exitCode) + ") " + firstError(run.output));
        }
    }
}

// Options are read as name and value pairs after the mode, and an unknown name fails the parse.
// Jobs are raised to at least 1, because with no worker nothing would be tried and the fuzzer
// would report success.
bool parse(int argc, char** argv, Options& o) {
    if (argc < 2) return false;
    o.mode = argv[1];
    for (int i = 2; i + 1 < argc; i += 2) {
        std::string k = argv[i], v = argv[i + 1];
        if (k == "--game") o.game = v;
        else if (k == "--content") o.content = v;
        else if (k == "--work") o.work = v;
        else if (k == "--mutations") o.mutations = std::stoi(v);
        else if (k == "--jobs") o.jobs = std::max(1, std::stoi(v));
        else if (k == "--seed") o.seed = std::stoull(v);
        else return false;
    }
    return (o.mode == "content" || o.mode == "prefs") && !o.game.empty() && !o.content.empty() && !o.work.empty();
}

}  // namespace

// Builds the list of mutations, lets the workers drain it, then prints the findings and totals.
// The status is 2 for bad usage, 1 for a failure and 0 otherwise.
int main(int argc, char** argv) {
    Options opt;
    if (!parse(argc, argv, opt)) {
        std::fputs("usage: tt_fuzz content|prefs --game BIN --content DIR --work DIR [--mutations N] [--jobs J] [--seed S]\n", stderr);
        return 2;
    }
    fs::create_directories(opt.work);
    std::mt19937_64 random(opt.seed);
    std::vector<Mutation> list;
    fs::path baseline;
    if (opt.mode == "content") {
        std::vector<std::string> files;
        for (auto& e : fs::recursive_directory_iterator(opt.content))
            if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(fs::relative(e.path(), opt.content).generic_string());
        // Directory iteration has no fixed order. Sorting makes the same draw pick the same file
        // each time, which the seed relies on.
        std::sort(files.begin(), files.end());
        // The mutator keeps a reference to this generator, so choosing a file and damaging it draw
        // from one sequence. An extra draw in either changes all later mutations.
        fuzz::ContentMutator mutator(random);
        for (int i = 0; i < opt.mutations; ++i) {
            Mutation m;
            m.file = files[std::uniform_int_distribution<std::size_t>(0, files.size() - 1)(random)];
            m.text = mutator.Mutate(readFile(fs::path(opt.content) / m.file), m.what);
            list.push_back(std::move(m));
        }
    } else {
        // A store as a player leaves it: one level won.
        baseline = fs::path(opt.work) / "baseline";
        // A store left by an earlier fuzzer run would otherwise be played on, and the baseline
        // would differ from run to run.
        fs::remove_all(baseline);
        auto made = ChildProcess::Run({opt.game, "--content", opt.content, "--headless", "--autoplay", "1", "--seed", "1", "--data-dir", baseline.string()},
                                      60.0, (fs::path(opt.work) / "baseline.txt").string());
        // If the game can't finish a run on an undamaged store, failures on damaged ones would
        // prove nothing, so the fuzzer stops here.
        if (made.exitCode != 0 || !fs::exists(baseline / "prefs.db")) {
            std::fprintf(stderr, "tt_fuzz: the undamaged run failed (status %d)\n%s", made.exitCode, made.output.c_str());
            return 1;
        }
        // From here on the path names the store file itself, which prefsWorker copies.
        baseline /= "prefs.db";
        for (int i = 0; i < opt.mutations; ++i) list.push_back({"", "", "", random()});
    }

    Tally tally;
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (int j = 0; j < opt.jobs; ++j) {
        // std::thread copies its arguments, so the shared objects go in through ref and cref. They
        // are declared before the threads and outlive the join.
        if (opt.mode == "content") workers.emplace_back(contentWorker, std::cref(opt), std::cref(list), std::ref(next), j, std::ref(tally));
        else workers.emplace_back(prefsWorker, std::cref(opt), std::cref(list), std::ref(next), j, std::ref(tally), baseline);
    }
    for (auto& w : workers) w.join();

    // Findings come in the order the workers recorded them, which can vary with several jobs. The
    // # number in a label gives the place in the list.
    for (auto& f : tally.findings) std::printf("%s\n", f.c_str());
    if (opt.mode == "content")
        std::printf("Content fuzzer (seed %llu): %d mutations tried, %d rejected by the checker, crashes %d, hangs %d, check passes that fail to load %d\n",
                    opt.seed, tally.tried, tally.rejected, tally.crashes, tally.hangs, tally.falsePasses);
    else
        std::printf("Preference fuzzer (seed %llu): %d damaged stores tried, crashes %d, hangs %d, runs that failed %d\n", opt.seed, tally.tried,
                    tally.crashes, tally.hangs, tally.failedRuns);
    // Rejections are left out because refusing damaged content is the checker's job.
    bool failed = tally.crashes || tally.hangs || tally.falsePasses || tally.failedRuns;
    return failed ? 1 : 0;
}
