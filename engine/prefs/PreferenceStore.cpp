#include "engine/prefs/PreferenceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/BrowserPage.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Bumped when the table layout changes; a file with another version is not ours to read.
constexpr int k_SchemaVersion = 1;

std::vector<PreferenceStore*>& liveStores() {
    static std::vector<PreferenceStore*> stores;
    return stores;
}

// Corruption and "not a database" are the two answers that mean the bytes themselves are bad.
bool isUnreadableCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string errorText(sqlite3* db, int rc) {
    return db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(rc));
}

// Runs one statement without parameters and hands each row's first column to `row`.
int runQuery(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& row = {}) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        if (row) row(statement);
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    int bytes = sqlite3_column_bytes(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes)) : std::string();
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames an unreadable store (and its write-ahead log) to a free "<file>.corrupt-<time>" name.
bool moveAside(const std::string& path, std::string& movedTo, std::string& why) {
    std::string base = path + ".corrupt-" + timestamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) target = base + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    // The log belongs to the old bytes: replayed into a fresh file it would corrupt it.
    if (fs::exists(path + "-wal", ec)) fs::rename(path + "-wal", target + "-wal", ec);
    fs::remove(path + "-shm", ec);
    movedTo = target;
    return true;
}

// Resets a statement when a read or write leaves, whichever way it leaves.
struct StatementReset {
    sqlite3_stmt* statement;
    ~StatementReset() {
        if (!statement) return;
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

// An empty view may carry no pointer, which SQLite would bind as NULL instead of "".
void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void bindKey(sqlite3_stmt* statement, std::string_view key) { bindText(statement, 1, key); }

const char* kindName(int type) {
    switch (type) {
        case SQLITE_INTEGER: return "an integer";
        case SQLITE_FLOAT: return "a float";
        case SQLITE_TEXT: return "a string";
        default: return "no value";
    }
}

}  // namespace

PreferenceStore::PreferenceStore() {
    liveStores().push_back(this);
    openInMemory();
}

PreferenceStore::PreferenceStore(const std::string& directory) {
    liveStores().push_back(this);
    if (directory.empty()) {
        openInMemory();
        return;
    }
    openAt(directory);
}

PreferenceStore::~PreferenceStore() {
    // A batch left open by a caller that never ended it still keeps its writes.
    if (m_batchDepth > 0) {
        m_batchDepth = 1;
        EndBatch();
    }
    closeDatabase();
    std::erase(liveStores(), this);
}

PreferenceStore* PreferenceStore::Current() { return liveStores().empty() ? nullptr : liveStores().back(); }

void PreferenceStore::openAt(const std::string& directory) {
    std::error_code ec;
    fs::create_directories(directory, ec);
    if (ec) {
        Log::Error("Preference store {0} could not be opened ({1}); values are kept in memory only", directory, ec.message());
        openInMemory();
        return;
    }
    std::string path = (fs::path(directory) / k_FileName).string();
    std::string why;
    OpenResult result = tryOpen(path, why);
    if (result == OpenResult::Unreadable) {
        std::string movedTo;
        if (!moveAside(path, movedTo, why)) {
            Log::Error("Preference store {0} was unreadable and could not be moved aside ({1}); values are kept in memory only", path, why);
            openInMemory();
            return;
        }
        Log::Warning("Preference store {0} was unreadable and was moved to {1}; starting fresh", path, movedTo);
        result = tryOpen(path, why);
    }
    if (result != OpenResult::Ok) {
        Log::Error("Preference store {0} could not be opened ({1}); values are kept in memory only", path, why);
        openInMemory();
        return;
    }
    m_filePath = path;
    m_persistent = true;
}

void PreferenceStore::openInMemory() {
    std::string why;
    m_filePath.clear();
    m_persistent = false;
    // An in-memory database cannot be unreadable; failing here means SQLite itself is unusable.
    if (tryOpen(":memory:", why) != OpenResult::Ok) Log::Error("Preference store in memory could not be created ({0}); values are not kept", why);
}

PreferenceStore::OpenResult PreferenceStore::tryOpen(const std::string& path, std::string& why) {
    closeDatabase();
    const bool inMemory = path == ":memory:";
    int rc = sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Bad bytes make the file unreadable; any other error means the place cannot hold a store.
    auto fail = [&](int code) {
        why = errorText(m_db, code);
        closeDatabase();
        return isUnreadableCode(code) ? OpenResult::Unreadable : OpenResult::CannotOpen;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(m_db, 1);
    // Another instance of the game may hold the file for a moment.
    sqlite3_busy_timeout(m_db, 2000);

    // Everything is checked before the first write, so a file that is not ours keeps its bytes.
    std::string check;
    rc = runQuery(m_db, "PRAGMA quick_check", [&](sqlite3_stmt* s) {
        if (check.empty()) check = columnText(s, 0);
    });
    if (rc != SQLITE_OK) return fail(rc);
    if (check != "ok") {
        why = check;
        closeDatabase();
        return OpenResult::Unreadable;
    }

    // A file with no tables is new; one with tables must be exactly our layout.
    std::vector<std::string> tables;
    int version = 0;
    rc = runQuery(m_db, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name", [&](sqlite3_stmt* s) { tables.push_back(columnText(s, 0)); });
    if (rc == SQLITE_OK) rc = runQuery(m_db, "PRAGMA user_version", [&](sqlite3_stmt* s) { version = sqlite3_column_int(s, 0); });
    if (rc != SQLITE_OK) return fail(rc);
    if (!tables.empty()) {
        std::vector<std::string> columns;
        rc = runQuery(m_db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", [&](sqlite3_stmt* s) { columns.push_back(columnText(s, 0)); });
        if (rc != SQLITE_OK) return fail(rc);
        bool ours = version == k_SchemaVersion && tables == std::vector<std::string>{"prefs"} &&
                    columns == std::vector<std::string>{"key", "value"};
        if (!ours) {
            why = "the file is a database of another layout";
            closeDatabase();
            return OpenResult::Unreadable;
        }
    }
    // Write-ahead journal with full syncs: a commit is on disk when it returns.
    std::string journal;
    rc = runQuery(m_db, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* s) { journal = columnText(s, 0); });
    if (rc != SQLITE_OK) return fail(rc);
    if (!inMemory && journal != "wal") {
        why = "the write-ahead journal could not be enabled";
        closeDatabase();
        return OpenResult::CannotOpen;
    }
    rc = runQuery(m_db, "PRAGMA synchronous=FULL");
    if (rc != SQLITE_OK) return fail(rc);

    if (tables.empty()) {
        rc = sqlite3_exec(m_db,
                          "BEGIN;"
                          "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                          "PRAGMA user_version = 1;"
                          "COMMIT;",
                          nullptr, nullptr, nullptr);
        static_assert(k_SchemaVersion == 1, "the creation script writes the schema version");
        if (rc != SQLITE_OK) return fail(rc);
    }
    if (!prepareStatements(why)) {
        closeDatabase();
        return OpenResult::Unreadable;
    }
    return OpenResult::Ok;
}

bool PreferenceStore::prepareStatements(std::string& why) {
    struct Wanted {
        sqlite3_stmt** statement;
        const char* sql;
    };
    const Wanted wanted[] = {
        {&m_get, "SELECT value FROM prefs WHERE key = ?1"},
        {&m_set, "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
        {&m_delete, "DELETE FROM prefs WHERE key = ?1"},
        {&m_deleteAll, "DELETE FROM prefs"},
    };
    for (const Wanted& w : wanted) {
        if (sqlite3_prepare_v3(m_db, w.sql, -1, SQLITE_PREPARE_PERSISTENT, w.statement, nullptr) != SQLITE_OK) {
            why = sqlite3_errmsg(m_db);
            return false;
        }
    }
    return true;
}

void PreferenceStore::closeDatabase() {
    for (sqlite3_stmt** s : {&m_get, &m_set, &m_delete, &m_deleteAll}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
}

bool PreferenceStore::lookup(std::string_view key) const {
    if (!m_get) return false;
    bindKey(m_get, key);
    int rc = sqlite3_step(m_get);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Log::Error("Preference store could not read {0}: {1}", key, sqlite3_errmsg(m_db));
    return false;
}

int PreferenceStore::GetInt(std::string_view key, int fallback) const {
    StatementReset reset{m_get};
    if (!lookup(key)) return fallback;
    if (int type = sqlite3_column_type(m_get, 0); type != SQLITE_INTEGER) {
        Log::Warning("Preference {0} holds {1}, not an integer; using the default", key, kindName(type));
        return fallback;
    }
    sqlite3_int64 value = sqlite3_column_int64(m_get, 0);
    int clamped = static_cast<int>(std::clamp<sqlite3_int64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    if (clamped != value) Log::Warning("Preference {0} holds {1}, beyond the integer range; read as {2}", key, value, clamped);
    return clamped;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
    StatementReset reset{m_get};
    if (!lookup(key)) return fallback;
    if (int type = sqlite3_column_type(m_get, 0); type != SQLITE_FLOAT) {
        Log::Warning("Preference {0} holds {1}, not a float; using the default", key, kindName(type));
        return fallback;
    }
    return static_cast<float>(sqlite3_column_double(m_get, 0));
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    StatementReset reset{m_get};
    if (!lookup(key)) return std::string(fallback);
    if (int type = sqlite3_column_type(m_get, 0); type != SQLITE_TEXT) {
        Log::Warning("Preference {0} holds {1}, not a string; using the default", key, kindName(type));
        return std::string(fallback);
    }
    return columnText(m_get, 0);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    StatementReset reset{m_get};
    return lookup(key);
}

void PreferenceStore::BeginBatch() {
    if (m_batchDepth++ > 0 || !m_db) return;
    // IMMEDIATE takes the write lock now, so the commit at the end cannot meet a busy reader-turned-writer.
    int rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    m_batchOpen = rc == SQLITE_OK;
    if (!m_batchOpen) Log::Error("Preference store could not start a batch: {0}; its writes commit one by one", sqlite3_errmsg(m_db));
}

void PreferenceStore::EndBatch() {
    if (m_batchDepth == 0) {
        Log::Error("Preference store: a batch was ended that was never begun");
        return;
    }
    if (--m_batchDepth > 0 || !m_batchOpen) return;
    m_batchOpen = false;
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return;
    Log::Error("Preference store could not commit a batch: {0}; none of its writes were kept", sqlite3_errmsg(m_db));
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void PreferenceStore::runWrite(sqlite3_stmt* statement, std::string_view key) const {
    // Outside a batch each statement commits (and syncs) before step returns.
    int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) Log::Error("Preference store could not write {0}: {1}", key, sqlite3_errmsg(m_db));
    // In a browser the file lives in memory until it is copied to the page's persistent storage.
    else if (m_persistent) BrowserPage::SaveDataDir();
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    if (!m_set) return;
    StatementReset reset{m_set};
    bindKey(m_set, key);
    sqlite3_bind_int64(m_set, 2, value);
    runWrite(m_set, key);
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    if (!m_set) return;
    // SQLite stores NaN as NULL, which would read back as "no value" without a word.
    if (std::isnan(value)) {
        Log::Warning("Preference {0} cannot hold NaN; the value was not written", key);
        return;
    }
    StatementReset reset{m_set};
    bindKey(m_set, key);
    sqlite3_bind_double(m_set, 2, static_cast<double>(value));
    runWrite(m_set, key);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    if (!m_set) return;
    StatementReset reset{m_set};
    bindKey(m_set, key);
    bindText(m_set, 2, value);
    runWrite(m_set, key);
}

void PreferenceStore::DeleteKey(std::string_view key) {
    if (!m_delete) return;
    StatementReset reset{m_delete};
    bindKey(m_delete, key);
    runWrite(m_delete, key);
}

void PreferenceStore::DeleteAll() {
    if (!m_deleteAll) return;
    StatementReset reset{m_deleteAll};
    runWrite(m_deleteAll, "(every key)");
}

}  // namespace engine
