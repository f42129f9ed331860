#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The persistent key-value store: integers, floats and strings by key, kept in `<dir>/prefs.db`
// (SQLite, WAL journal, synchronous=FULL). Reads are served from memory (every value is loaded
// when the store opens); writes change memory at once and are handed, once per frame
// (CommitFrame), to a writer thread that commits everything handed over since its last commit in
// one durable transaction, so the calling thread never waits on the disk. Writes that belong
// together go inside a batch (BeginBatch/EndBatch, or a PreferenceBatch): a frame ending inside an
// open batch hands nothing over, so a batch reaches the disk whole or not at all. A kill loses at
// most the writes not yet committed (the last frame's); Flush waits for the disk (pause, tests),
// and destruction flushes (a clean quit). Without threads (a browser) CommitFrame commits in place.
// An unreadable store file is moved aside and a fresh one started; a folder that cannot hold a
// store gives a store in memory. The most recently constructed live store is the current one
// (what the `Prefs` facade reads); destroying it makes the one before current again.
class PreferenceStore {
public:
    static constexpr const char* k_FileName = "prefs.db";

    // A store in memory only (tests, and the fallback when no folder can be used).
    PreferenceStore();
    // Opens or creates `<directory>/prefs.db`, creating the folder when it is missing.
    explicit PreferenceStore(const std::string& directory);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    static PreferenceStore* Current();

    // False when the values live in memory only (no folder given, or it could not be used).
    bool IsPersistent() const { return m_persistent; }
    // The database file, or empty in memory.
    const std::string& FilePath() const { return m_filePath; }

    // Reads return `fallback` when the key is absent or holds a value of another kind.
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Batches nest; nothing written since the outermost BeginBatch is handed to the disk before
    // the outermost EndBatch.
    void BeginBatch();
    void EndBatch();
    bool InBatch() const { return m_batchDepth > 0; }

    // The end of a frame: hands this frame's writes to the writer (unless a batch is open) and
    // logs what the writer reported. Never waits for the disk.
    void CommitFrame();
    // CommitFrame, then waits until the writer has committed everything (or failed to).
    void Flush();
    // Durable transactions committed so far.
    int CommitCount() const;

private:
    enum class OpenResult { Ok, Unreadable, CannotOpen };
    // A value as stored: none (NULL or bytes, readable as no kind), an integer, a float, a string.
    using Value = std::variant<std::monostate, long long, double, std::string>;
    struct Write {
        enum class Kind { Set, Delete, DeleteAll };
        Kind kind;
        std::string key;
        Value value;
    };
    struct WriterNews {
        bool isError;
        std::string text;
    };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    static constexpr bool k_WriterThread = false;
#else
    static constexpr bool k_WriterThread = true;
#endif

    void openAt(const std::string& directory);
    void openInMemory();
    OpenResult tryOpen(const std::string& path, std::string& why);
    bool prepareStatements(std::string& why);
    bool loadValues(std::string& why);
    void closeDatabase();
    const Value* find(std::string_view key) const;
    void write(Write::Kind kind, std::string_view key, Value value);
    void startWriter();
    void stopWriter();
    void writerLoop();
    // One transaction of every write in `batch`, in order; false (rolled back) when it failed.
    bool applyBatch(const std::vector<Write>& batch, std::string& why);
    // Without a writer thread: commits what is kept from a failed commit and `batch`, or keeps them.
    void commitOrKeep(std::vector<Write> batch);
    void reportWriterErrors();

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_set = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    std::string m_filePath;
    bool m_persistent = false;
    int m_batchDepth = 0;
    // What reads see: every value, written or not yet committed.
    std::map<std::string, Value, std::less<>> m_values;
    // Written this frame, not yet handed to the writer.
    std::vector<Write> m_pending;
    // Without a writer thread: kept from a commit that failed.
    std::vector<Write> m_unwritten;
    std::atomic<int> m_commits{0};

    // Shared with the writer thread, under m_mutex; the database is the writer's alone once it runs.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::vector<Write> m_queued;
    std::vector<WriterNews> m_errors;
    bool m_writing = false;
    bool m_failing = false;
    bool m_retry = false;
    bool m_stop = false;
    std::thread m_writer;
};

}  // namespace engine
