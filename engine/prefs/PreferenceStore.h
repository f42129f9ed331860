#pragma once
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The persistent key-value store: integers, floats and strings by key, kept in `<dir>/prefs.db`
// (SQLite, WAL journal, synchronous=FULL). Every write is its own transaction, committed and
// synced before the call returns, so nothing needs saving and a killed process loses nothing.
// Writes that belong together go inside a batch (BeginBatch/EndBatch, or a PreferenceBatch):
// they reach the disk in one transaction, all of them or none.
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

    // Batches nest; the outermost EndBatch commits every write made since its BeginBatch.
    void BeginBatch();
    void EndBatch();
    bool InBatch() const { return m_batchDepth > 0; }

private:
    enum class OpenResult { Ok, Unreadable, CannotOpen };

    void openAt(const std::string& directory);
    void openInMemory();
    OpenResult tryOpen(const std::string& path, std::string& why);
    bool prepareStatements(std::string& why);
    void closeDatabase();
    // Steps the lookup for `key`; true with the statement on its row when the key exists.
    bool lookup(std::string_view key) const;
    void runWrite(sqlite3_stmt* statement, std::string_view key) const;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_get = nullptr;
    sqlite3_stmt* m_set = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    std::string m_filePath;
    bool m_persistent = false;
    int m_batchDepth = 0;
    // False when the outermost BeginBatch could not open a transaction (writes then commit one by one).
    bool m_batchOpen = false;
};

}  // namespace engine
