/*
 * Runs the preference store against real SQLite files in temporary folders. Values written through
 * a store are checked in the same store, in a reopened one, or over a separate SQLite connection
 * that sees just what is committed. Writes can be read back at once, are handed over at a frame
 * end or a flush, and are held back while a PreferenceBatch is open. The crash tests fork a child,
 * kill it and reopen its folder. The rest covers files that cannot be read, folders that cannot be
 * used, and the static facade, which follows the newest live store.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PreferenceBatch.h"
#include "engine/prefs/PreferenceCommitter.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Prefs.h"

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;
using engine::PreferenceStore;

namespace {

// A fresh folder per test: ctest runs tests in parallel processes.
class TempDir {
public:
    // mkdtemp replaces the trailing XXXXXX in place, so it needs a writable buffer, and afterwards
    // pattern holds the real folder name.
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "tt-prefs-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        if (!made) ADD_FAILURE() << "mkdtemp failed";
        m_path = pattern;
    }
    // The error_code overload keeps a failed removal from throwing out of a destructor. Tests
    // declare the folder before their stores, so the stores are closed before it is removed.
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return (fs::path(m_path) / name).string(); }

private:
    std::string m_path;
};

// A file that cannot be opened reads as an empty string, so callers check for emptiness before
// they compare bytes.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The ASSERT macros return from this helper alone; the calling test carries on after a failure
// here.
void runSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

std::vector<fs::path> filesStartingWith(const std::string& dir, const std::string& prefix) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) out.push_back(entry.path());
    return out;
}

}  // namespace

TEST(PreferenceStore, ValuesOfEveryKindSurviveReopening) {
    TempDir dir;
    // The NUL is appended as a char because a plain literal would be cut there when converted to a
    // string. The quotes and SQL text would break a statement pasted together from values, and the
    // tail shows whether the length is kept.
    const std::string awkward = std::string("it's \"quoted\"; DROP TABLE prefs; --") + '\0' + "after the nul";
    {
        // Nothing here flushes or ends a frame: leaving the scope has to bring the writes to disk.
        PreferenceStore store(dir.Path());
        ASSERT_TRUE(store.IsPersistent());
        EXPECT_EQ(store.FilePath(), dir.File("prefs.db"));
        store.SetInt("LevelSaving", 7);
        store.SetInt("min", std::numeric_limits<int>::min());
        store.SetInt("max", std::numeric_limits<int>::max());
        store.SetFloat("volume", 0.1f);
        store.SetFloat("far", -std::numeric_limits<float>::infinity());
        store.SetString("name", "Zoë 町");
        store.SetString("awkward", awkward);
        store.SetString("", "empty key");
        store.SetString("blank", "");
        store.SetInt("Coin", 5);
        store.SetInt("Coin", 250);  // an overwrite replaces, it does not add a row
    }
    PreferenceStore reopened(dir.Path());
    EXPECT_EQ(reopened.GetInt("LevelSaving", -1), 7);
    EXPECT_EQ(reopened.GetInt("min", 0), std::numeric_limits<int>::min());
    EXPECT_EQ(reopened.GetInt("max", 0), std::numeric_limits<int>::max());
    // An exact comparison on purpose: 0.1f must come back as the same float, not as a rounded
    // neighbour.
    EXPECT_EQ(reopened.GetFloat("volume", -1.f), 0.1f);
    EXPECT_EQ(reopened.GetFloat("far", 0.f), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(reopened.GetString("name", "?"), "Zoë 町");
    EXPECT_EQ(reopened.GetString("awkward", "?"), awkward);
    EXPECT_EQ(reopened.GetString("", "?"), "empty key");
    // HasKey is needed to tell a stored empty string from a missing key.
    EXPECT_TRUE(reopened.HasKey("blank"));
    EXPECT_EQ(reopened.GetString("blank", "?"), "");
    EXPECT_EQ(reopened.GetInt("Coin", 0), 250);
}

TEST(PreferenceStore, MissingKeysAndOtherKindsReadAsTheDefault) {
    TempDir dir;
    PreferenceStore store(dir.Path());
    EXPECT_FALSE(store.HasKey("Music"));
    EXPECT_EQ(store.GetInt("Music", 1), 1);
    EXPECT_EQ(store.GetFloat("Music", 0.5f), 0.5f);
    EXPECT_EQ(store.GetString("Music", "on"), "on");

    // A key keeps the kind of its last write; reading it as another kind is a caller's mistake.
    store.SetInt("Sound", 1);
    store.SetString("Sound", "loud");
    // The capture starts after the writes, so the two warnings counted below come from the integer
    // and float reads; the matching string read adds none.
    Log::Capture capture;
    EXPECT_EQ(store.GetInt("Sound", 42), 42);
    EXPECT_EQ(store.GetFloat("Sound", 2.f), 2.f);
    EXPECT_EQ(store.GetString("Sound", "?"), "loud");
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(capture.Contains("Preference Sound holds a string, not an integer; using the default", LogLevel::Warning));

    // NaN cannot be stored; the old value stays and the caller is told.
    store.SetFloat("ratio", 0.25f);
    store.SetFloat("ratio", std::nanf(""));
    EXPECT_EQ(store.GetFloat("ratio", 0.f), 0.25f);
    EXPECT_TRUE(capture.Contains("Preference ratio cannot hold NaN; the value was not written", LogLevel::Warning));
}

TEST(PreferenceStore, DeletingKeysIsDurable) {
    TempDir dir;
    {
        PreferenceStore store(dir.Path());
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetString("c", "three");
        store.DeleteKey("a");
        // Deleting a key that does not exist must be harmless and must not disturb the other
        // deletions.
        store.DeleteKey("never written");
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_TRUE(store.HasKey("b"));
    }
    {
        PreferenceStore store(dir.Path());
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("b", 0), 2);
        // DeleteAll and the later SetInt go out together when the store closes, so their order
        // matters: were the deletion applied last, "after" would be gone as well.
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_FALSE(store.HasKey("c"));
        store.SetInt("after", 9);
    }
    PreferenceStore store(dir.Path());
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
    EXPECT_EQ(store.GetInt("after", 0), 9);
}

namespace {

// What another connection finds on disk under `key` (an integer), or nullopt.
std::optional<long long> onDisk(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<long long> found;
    // A separate read-only connection cannot see the store's memory or an uncommitted transaction.
    // A file that does not open, a missing table and a missing row all end as nullopt.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr) == SQLITE_OK) {
            // Length -1 reads the key up to its first NUL, so this helper suits plain keys only.
            sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(s) == SQLITE_ROW) found = sqlite3_column_int64(s, 0);
        }
        // The statement has to be finalized before the close, or SQLite refuses to close the
        // connection. Finalizing a null statement does nothing.
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return found;
}

}  // namespace

TEST(PreferenceStore, AFramesWritesAreCommittedInOneTransactionWithoutTheCallerWaitingForTheDisk) {
    TempDir dir;
    PreferenceStore writer(dir.Path());
    // Commits are counted from here, so whatever opening the store committed does not matter.
    const int before = writer.CommitCount();
    // Another connection holds the write lock: a caller that waited for the disk would hang here.
    sqlite3* blocker = nullptr;
    ASSERT_EQ(sqlite3_open(writer.FilePath().c_str(), &blocker), SQLITE_OK);
    // IMMEDIATE takes the write lock now; a plain BEGIN would wait for the first write. Readers
    // are not blocked in WAL mode, so onDisk still works while the lock is held.
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The final state of a key counts: Coin goes to 500, is deleted and ends at 700, and that is
    // what memory and disk must both show.
    for (int i = 1; i <= 5; ++i) writer.SetInt("Coin", i * 100);
    writer.SetInt("LevelSaving", 6);
    writer.DeleteKey("Coin");
    writer.SetInt("Coin", 700);
    writer.CommitFrame();
    // Reads come from memory at once; the disk has nothing yet.
    EXPECT_EQ(writer.GetInt("Coin", -1), 700);
    EXPECT_EQ(writer.GetInt("LevelSaving", -1), 6);
    EXPECT_FALSE(onDisk(writer.FilePath(), "Coin").has_value());
    // The lock has to go before Flush, which waits for the commit that this lock is holding up.
    ASSERT_EQ(sqlite3_exec(blocker, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(blocker);

    writer.Flush();
    EXPECT_EQ(onDisk(writer.FilePath(), "Coin"), 700);
    EXPECT_EQ(onDisk(writer.FilePath(), "LevelSaving"), 6);
    // Eight writes, one frame, one durable transaction.
    EXPECT_EQ(writer.CommitCount() - before, 1);
    // A frame without writes commits nothing.
    writer.CommitFrame();
    writer.Flush();
    EXPECT_EQ(writer.CommitCount() - before, 1);

    sqlite3* db = nullptr;
    // WAL mode is recorded in the database file itself, so a new connection reports what the store
    // chose.
    ASSERT_EQ(sqlite3_open(writer.FilePath().c_str(), &db), SQLITE_OK);
    std::string mode;
    // SQLite takes a plain function pointer here, so the lambda captures nothing and the string
    // travels through the void pointer. Returning 0 lets the query go on.
    sqlite3_exec(db, "PRAGMA journal_mode", [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) = values[0];
        return 0;
    }, &mode, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(mode, "wal");
}

namespace {

// Runs `writes` on a store in `dir` in a child process and SIGKILLs the child once they returned
// (or earlier, when `writes` calls the kill function it is handed).
void killChildAfter(const TempDir& dir, const std::function<void(PreferenceStore&, const std::function<void()>&)>& writes) {
    // The pipe carries one byte from child to parent, meaning that the writes are done and the
    // kill may come.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child never leaves this block: it exits on an error or sleeps until it is killed. The
    // store's destructor therefore does not run, and nothing gets the orderly close that would
    // save pending writes.
    if (child == 0) {
        close(ready[0]);
        Log::SetPrinting(false);
        PreferenceStore store(dir.Path());
        // _exit skips the exit handlers and buffered output the child inherited from the test
        // process.
        if (!store.IsPersistent()) _exit(3);
        // Tells the parent to kill now, then waits to be killed mid-life.
        auto killMeNow = [&] {
            char done = 1;
            if (write(ready[1], &done, 1) != 1) _exit(4);
            // pause returns after a handled signal, so it is called in a loop.
            for (;;) pause();
        };
        writes(store, killMeNow);
        killMeNow();
    }
    // The parent must drop its own write end. Then a child that dies early closes the last one and
    // read returns 0, which fails the assertion instead of blocking forever.
    close(ready[1]);
    char done = 0;
    ASSERT_EQ(read(ready[0], &done, 1), 1) << "the child never finished its writes";
    close(ready[0]);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    // Waiting makes sure the child is gone, with its file locks, before the test reopens the
    // store. The status check then confirms that the signal ended it and not an exit of its own.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

}  // namespace

TEST(PreferenceStore, AKillKeepsEveryCommittedFrameAndLosesOnlyTheFrameNotYetHandedOver) {
    TempDir dir;
    killChildAfter(dir, [](PreferenceStore& store, const std::function<void()>&) {
        store.SetInt("LevelSaving", 12);
        store.SetString("TakenStage", "stage two");
        store.SetInt("Coin", 4321);
        // Flush returns once the three writes are on disk, which fixes the state expected after
        // the kill.
        store.Flush();
        // The frame the kill interrupts: never handed over, so gone, and gone whole.
        store.SetInt("Coin", 9999);
        store.SetInt("Vibration", 0);
    });

    // Capturing before the reopen shows that recovery after a kill is silent: no warning and no
    // error.
    Log::Capture capture;
    PreferenceStore store(dir.Path());
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("LevelSaving", 0), 12);
    EXPECT_EQ(store.GetString("TakenStage", ""), "stage two");
    EXPECT_EQ(store.GetInt("Coin", 0), 4321);
    EXPECT_FALSE(store.HasKey("Vibration"));
    EXPECT_EQ(capture.Count(LogLevel::Warning) + capture.Count(LogLevel::Error), 0u);
}

TEST(PreferenceStore, ABatchKilledBeforeItEndsLeavesNoneOfItsWrites) {
    TempDir dir;
    killChildAfter(dir, [](PreferenceStore& store, const std::function<void()>& killMeNow) {
        store.SetInt("LevelSaving", 4);
        store.SetInt("Coin", 300);
        store.Flush();
        // The kill comes while this batch is alive, so its destructor never closes it.
        engine::PreferenceBatch win(store);
        store.SetInt("LevelSaving", 5);
        store.SetInt("FirstOpeningAfterCompletion", 1);
        // A frame that ends inside the batch hands none of it over, even when asked to wait.
        store.CommitFrame();
        store.Flush();
        store.SetInt("Coin", 400);
        killMeNow();
    });

    Log::Capture capture;
    // The level must still be 4 with 300 coins. A level of 5 would mean that the first half of the
    // batch had leaked out through CommitFrame or Flush.
    PreferenceStore store(dir.Path());
    // The state before the batch, whole: not the level without its coins.
    EXPECT_EQ(store.GetInt("LevelSaving", 0), 4);
    EXPECT_EQ(store.GetInt("Coin", 0), 300);
    EXPECT_FALSE(store.HasKey("FirstOpeningAfterCompletion"));
    EXPECT_EQ(capture.Count(LogLevel::Warning) + capture.Count(LogLevel::Error), 0u);
}

TEST(PreferenceStore, ABatchIsCommittedWholeAtTheFirstFrameEndAfterTheOutermostOneEnds) {
    TempDir dir;
    PreferenceStore writer(dir.Path());
    // The difference from this count must end at 1: two nested batches and three writes make a
    // single transaction.
    const int before = writer.CommitCount();
    {
        engine::PreferenceBatch outer(writer);
        writer.SetInt("LevelSaving", 2);
        {
            engine::PreferenceBatch inner(writer);
            writer.SetInt("Coin", 100);
            writer.DeleteKey("TakenStage");
        }
        writer.CommitFrame();
        writer.Flush();
        // The inner end and the frame end commit nothing: the batch is still open.
        EXPECT_FALSE(onDisk(writer.FilePath(), "Coin").has_value());
        EXPECT_FALSE(onDisk(writer.FilePath(), "LevelSaving").has_value());
        // The writer reads its own batch.
        EXPECT_EQ(writer.GetInt("Coin", 0), 100);
    }
    // The batch is closed now, but its writes still need the frame end below to be handed over.
    EXPECT_FALSE(writer.InBatch());
    writer.CommitFrame();
    writer.Flush();
    EXPECT_EQ(onDisk(writer.FilePath(), "LevelSaving"), 2);
    EXPECT_EQ(onDisk(writer.FilePath(), "Coin"), 100);
    EXPECT_EQ(writer.CommitCount() - before, 1);
}

// The frame loop's side: each frame's writes go to the disk by themselves, and going to the
// background waits for them (the app may be killed there without another frame).
TEST(PreferenceCommitter, EachFrameHandsItsWritesOverAndAPauseWaitsForTheDisk) {
    TempDir dir;
    PreferenceStore store(dir.Path());
    engine::Runtime runtime;
    runtime.AddSystem<engine::PreferenceCommitter>();
    store.SetInt("LevelSaving", 3);
    runtime.Step();
    // Committed off this thread: it shows up on disk without anyone flushing.
    bool landed = false;
    // Polls because the commit has no fixed moment: up to 400 tries 5 ms apart, about two seconds,
    // ending at the first success. A nullopt compares unequal to 3, so a missing row just means
    // another try.
    for (int tries = 0; tries < 400 && !landed; ++tries) {
        landed = onDisk(store.FilePath(), "LevelSaving") == 3;
        if (!landed) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(landed);
    store.SetInt("Coin", 100);
    // No step runs between the write and the pause, so the pause itself must hand the write over.
    // The disk is checked straight away, without polling, because Pause may not return before the
    // commit.
    runtime.Pause(true);
    EXPECT_EQ(onDisk(store.FilePath(), "Coin"), 100);
    runtime.Pause(false);
}

// Each case leaves a prefs.db in the folder that must not be read as a preference store.
struct BadStoreCase {
    const char* name;
    // Runs in an empty folder before the store under test is opened, and has to leave a non-empty
    // prefs.db there.
    std::function<void(const TempDir&)> make;
};

class PreferenceStoreUnreadable : public testing::TestWithParam<BadStoreCase> {};

// Opens a store on the bad file, writes to the fresh one and reopens it. The old file must survive
// byte for byte under a new name, with one warning in total.
TEST_P(PreferenceStoreUnreadable, IsMovedAsideOnceKeptAndReplacedByAFreshStore) {
    TempDir dir;
    GetParam().make(dir);
    const std::string path = dir.File("prefs.db");
    // Read before any store touches the file, to compare with the copy that was moved aside.
    const std::string oldBytes = readBytes(path);
    ASSERT_FALSE(oldBytes.empty());

    Log::Capture capture;
    {
        PreferenceStore store(dir.Path());
        ASSERT_TRUE(store.IsPersistent());
        EXPECT_FALSE(store.HasKey("Coin"));
        store.SetInt("Coin", 77);
        EXPECT_EQ(store.GetInt("Coin", 0), 77);
    }
    ASSERT_EQ(capture.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);

    auto moved = filesStartingWith(dir.Path(), "prefs.db.corrupt-");
    // A write-ahead log may have been moved along with the database under the same prefix; it is
    // left out so that the main file alone is counted.
    std::erase_if(moved, [](const fs::path& p) { return p.string().ends_with("-wal"); });
    ASSERT_EQ(moved.size(), 1u);
    // The suffix is a local timestamp: corrupt-YYYYMMDD-HHMMSS.
    std::string suffix = moved[0].filename().string().substr(std::string("prefs.db.corrupt-").size());
    EXPECT_EQ(suffix.size(), 15u);
    // Eight date digits, the dash at index 8 and six time digits make the 15 characters checked
    // above.
    EXPECT_EQ(suffix[8], '-');
    const std::string kept = readBytes(moved[0].string());
    // Compared inside EXPECT_TRUE so that a mismatch prints two sizes and not thousands of binary
    // bytes.
    EXPECT_TRUE(kept == oldBytes) << "kept " << kept.size() << " bytes of " << oldBytes.size() << ", or other bytes";
    EXPECT_TRUE(capture.Contains("Preference store " + path + " was unreadable and was moved to " + moved[0].string() + "; starting fresh",
                                 LogLevel::Warning));

    // The fresh store is a real one: the write is there next time, and nothing is moved again.
    capture.Clear();
    PreferenceStore again(dir.Path());
    EXPECT_EQ(again.GetInt("Coin", 0), 77);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PreferenceStoreUnreadable,
    testing::Values(
        BadStoreCase{"GarbageBytes",
                     [](const TempDir& d) {
                         std::string bytes;
                         // A fixed formula gives the same bytes on each run: the first is 13, the
                         // second (7919 + 13) % 251 = 151. An SQLite file begins with the text
                         // "SQLite format 3", so this cannot pass for one.
                         for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 7919 + 13) % 251);
                         writeBytes(d.File("prefs.db"), bytes);
                     }},
        BadStoreCase{"TextFile", [](const TempDir& d) { writeBytes(d.File("prefs.db"), "{\"Coin\": 5}\n"); }},
        BadStoreCase{"TruncatedStore",
                     [](const TempDir& d) {
                         {
                             PreferenceStore store(d.Path());
                             // 300 values of 300 characters are 90,000 bytes before keys and
                             // overhead, enough to fill many database pages.
                             for (int i = 0; i < 300; ++i) store.SetString("key" + std::to_string(i), std::string(300, 'x'));
                         }
                         // Read after the store has closed. The size check below makes sure that
                         // the data is in prefs.db itself, so that cutting the file in half really
                         // loses pages while its header stays valid.
                         std::string bytes = readBytes(d.File("prefs.db"));
                         ASSERT_GT(bytes.size(), 8192u);
                         writeBytes(d.File("prefs.db"), bytes.substr(0, bytes.size() / 2));
                     }},
        BadStoreCase{"OtherDatabase",
                     [](const TempDir& d) { runSql(d.File("prefs.db"), "CREATE TABLE scores (who TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);"); }},
        BadStoreCase{"PrefsTableOfAnotherLayout",
                     [](const TempDir& d) { runSql(d.File("prefs.db"), "CREATE TABLE prefs (id INTEGER, blob BLOB); PRAGMA user_version = 1;"); }}),
    [](const testing::TestParamInfo<BadStoreCase>& info) { return std::string(info.param.name); });

TEST(PreferenceStore, CreatesAMissingFolder) {
    TempDir dir;
    // Three levels are missing at once, so creating just the last one would not be enough.
    std::string nested = dir.File("a/b/c");
    {
        PreferenceStore store(nested);
        EXPECT_TRUE(store.IsPersistent());
        store.SetInt("Vibration", 0);
    }
    EXPECT_TRUE(fs::exists(nested + "/prefs.db"));
    PreferenceStore store(nested);
    EXPECT_EQ(store.GetInt("Vibration", 1), 0);
}

TEST(PreferenceStore, AFolderThatCannotHoldAStoreFallsBackToMemory) {
    TempDir dir;
    // A path below a regular file can never be a folder, whoever runs the test.
    writeBytes(dir.File("plain-file"), "x");
    Log::Capture capture;
    PreferenceStore store(dir.File("plain-file/data"));
    // The store stays usable but reports that it will not persist, and the failure is logged as
    // one error with no warning beside it.
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0u);
    store.SetInt("Coin", 3);
    EXPECT_EQ(store.GetInt("Coin", 0), 3);
    // Still one error: using the memory store does not repeat the complaint.
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
}

// Stores are nested by scope: the inner one takes over the facade when it is constructed and gives
// it back to the outer one when it is destroyed.
TEST(Prefs, TheFacadeReachesTheNewestLiveStore) {
    TempDir first, second;
    PreferenceStore outer(first.Path());
    engine::Prefs::SetInt("LevelSaving", 3);
    {
        PreferenceStore inner(second.Path());
        EXPECT_EQ(&engine::Prefs::Store(), &inner);
        // The key was written while outer was the target, so finding it here would mean that the
        // two stores share data.
        EXPECT_FALSE(engine::Prefs::HasKey("LevelSaving"));
        engine::Prefs::SetString("TakenStage", "two");
        engine::Prefs::SetFloat("volume", 0.75f);
        engine::Prefs::Save();
        EXPECT_EQ(engine::Prefs::GetFloat("volume", 0.f), 0.75f);
    }
    EXPECT_EQ(&engine::Prefs::Store(), &outer);
    EXPECT_EQ(engine::Prefs::GetInt("LevelSaving", 1), 3);
    EXPECT_FALSE(engine::Prefs::HasKey("TakenStage"));
    engine::Prefs::DeleteKey("LevelSaving");
    EXPECT_EQ(engine::Prefs::GetInt("LevelSaving", 1), 1);
    // Asked of the store directly, to show that the inner write never reached outer by any route.
    EXPECT_EQ(outer.GetString("TakenStage", "none"), "none");
    // Built last because a new store becomes the facade's target; the facade checks above still
    // had to reach outer.
    PreferenceStore check(second.Path());
    EXPECT_EQ(check.GetString("TakenStage", ""), "two");
}
