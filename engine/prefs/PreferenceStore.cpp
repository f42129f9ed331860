/*
 * Values live twice: in a map that answers reads at once, and in a SQLite table that catches up
 * later. A write changes the map and joins m_pending; CommitFrame moves that list to m_queued
 * under m_mutex, and the writer thread applies it in one transaction, or puts it back ahead of
 * newer writes when that fails. Without a writer thread, commitOrKeep works in place and
 * m_unwritten holds what failed. The database is opened and loaded before the thread starts and
 * closed after it is joined. The map, m_pending and the batch depth have no lock and belong to the
 * calling thread.
 */
#include "engine/prefs/PreferenceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iterator>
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

// Built during the first store's constructor, so it also outlives a store that has static
// lifetime. The order of entries is the order of construction, which Current relies on.
std::vector<PreferenceStore*>& liveStores() {
    static std::vector<PreferenceStore*> stores;
    return stores;
}

// Corruption and "not a database" are the two answers that mean the bytes themselves are bad.
bool isUnreadableCode(int rc) {
    // Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and 267
    // & 0xff gives 11, SQLITE_CORRUPT.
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
    // The loop ends on an error as well as on the last row; the statement is finalized either way
    // and only SQLITE_DONE counts as success.
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        if (row) row(statement);
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string columnText(sqlite3_stmt* statement, int column) {
    // The text is asked for before the byte count, so the count is that of the UTF-8 form. Using
    // the count keeps strings with embedded zero bytes whole.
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
    // Two moves within the same second would share a name, so the second gets "-2", the next "-3".
    // The log's name must be free too, since both files are renamed as a pair.
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) target = base + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    // The log belongs to the old bytes: replayed into a fresh file it would corrupt it.
    if (fs::exists(path + "-wal", ec)) fs::rename(path + "-wal", target + "-wal", ec);
    // SQLite rebuilds this index from the log, so it is dropped instead of kept with the old
    // bytes.
    fs::remove(path + "-shm", ec);
    movedTo = target;
    return true;
}

// Resets a statement when a read or write leaves, whichever way it leaves.
struct StatementReset {
    sqlite3_stmt* statement;
    ~StatementReset() {
        if (!statement) return;
        // A statement that has been stepped must be reset before it can be bound again, and reset
        // alone would leave the old key and value bound.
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
    // Registered before anything is opened, so the newest store is current even when its database
    // fails to open.
    liveStores().push_back(this);
    openInMemory();
    startWriter();
}

PreferenceStore::PreferenceStore(const std::string& directory) {
    liveStores().push_back(this);
    if (directory.empty()) openInMemory();
    else openAt(directory);
    // The writer comes last: openAt falls back to memory by itself, and the connection must be
    // complete before another thread uses it.
    startWriter();
}

PreferenceStore::~PreferenceStore() {
    // Whatever was written reaches the disk before the store goes: a clean quit loses nothing.
    stopWriter();
    // Flush skips the commit when m_pending is empty, so writes left from an earlier failure get
    // their last attempt here.
    if (!k_WriterThread && !m_unwritten.empty()) {
        std::vector<Write> rest;
        commitOrKeep(std::move(rest));
    }
    closeDatabase();
    // Removal is by pointer, so stores may go in any order: with A, B and C live, destroying B
    // leaves C current, and destroying C then makes A current.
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
        // tryOpen has closed the connection before it answers Unreadable, so no handle of this
        // store is on the file while it is renamed.
        if (!moveAside(path, movedTo, why)) {
            Log::Error("Preference store {0} was unreadable and could not be moved aside ({1}); values are kept in memory only", path, why);
            openInMemory();
            return;
        }
        Log::Warning("Preference store {0} was unreadable and was moved to {1}; starting fresh", path, movedTo);
        // The path is free now, so this second attempt creates an empty file. Whatever it answers,
        // there is no further move.
        result = tryOpen(path, why);
    }
    if (result != OpenResult::Ok) {
        Log::Error("Preference store {0} could not be opened ({1}); values are kept in memory only", path, why);
        openInMemory();
        return;
    }
    // Set only once the file is open and loaded; m_persistent also decides whether applyBatch
    // copies the data to the browser's storage.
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

// Opens, checks, creates if new, and loads, in that order. On each failure the connection is
// closed and m_db is null, so the caller can try another path. Unreadable makes openAt move the
// file away, while CannotOpen leaves it where it is.
PreferenceStore::OpenResult PreferenceStore::tryOpen(const std::string& path, std::string& why) {
    closeDatabase();
    const bool inMemory = path == ":memory:";
    int rc = sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Bad bytes make the file unreadable; any other error means the place cannot hold a store.
    auto fail = [&](int code) {
        // The message belongs to the connection, so it is copied before the close. SQLite can hand
        // out a connection even when opening fails, and that one needs closing too.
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
    // A sound file gives the single row "ok"; a damaged one gives a row for each problem, of which
    // the first is kept as the reason.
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
        // The table list must match exactly: a file that holds "notes" beside "prefs" is refused
        // even when its version is 1. Names are sorted by the query and columns by position, so
        // plain comparison works.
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
    // SQLite answers with the mode now in force and may keep the old one without an error, so the
    // answer is compared below. A database in memory cannot use a write-ahead log and is exempt.
    rc = runQuery(m_db, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* s) { journal = columnText(s, 0); });
    if (rc != SQLITE_OK) return fail(rc);
    if (!inMemory && journal != "wal") {
        // CannotOpen, not Unreadable: the bytes passed their checks and must not be moved aside.
        why = "the write-ahead journal could not be enabled";
        closeDatabase();
        return OpenResult::CannotOpen;
    }
    rc = runQuery(m_db, "PRAGMA synchronous=FULL");
    if (rc != SQLITE_OK) return fail(rc);

    if (tables.empty()) {
        // One transaction, so the table and its version appear together. A crash between them
        // would otherwise leave a table with version 0, which the next open would refuse. The
        // value column has no declared type, so SQLite keeps each value's kind; as TEXT, an
        // integer 5 would come back as "5" and GetInt would reject it.
        rc = sqlite3_exec(m_db,
                          "BEGIN;"
                          "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                          "PRAGMA user_version = 1;"
                          "COMMIT;",
                          nullptr, nullptr, nullptr);
        static_assert(k_SchemaVersion == 1, "the creation script writes the schema version");
        if (rc != SQLITE_OK) return fail(rc);
    }
    // This follows the creation because SQLite resolves table names while preparing, and "prefs"
    // must exist by then.
    if (!prepareStatements(why) || !loadValues(why)) {
        closeDatabase();
        return OpenResult::Unreadable;
    }
    return OpenResult::Ok;
}

// Prepares the three statements applyBatch reuses for the life of the connection. When one fails,
// those already prepared stay in their members until closeDatabase finalizes them. The parameter
// numbers, ?1 for the key and ?2 for the value, must agree with the binds in bindKey and
// applyBatch.
bool PreferenceStore::prepareStatements(std::string& why) {
    struct Wanted {
        sqlite3_stmt** statement;
        const char* sql;
    };
    const Wanted wanted[] = {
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

// Statements go first, because sqlite3_close refuses to close a connection that still has some.
// With nothing open this does nothing, as finalizing null is allowed.
void PreferenceStore::closeDatabase() {
    for (sqlite3_stmt** s : {&m_set, &m_delete, &m_deleteAll}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
}

bool PreferenceStore::loadValues(std::string& why) {
    // The map may hold values from an earlier open attempt, which must not mix with this file's.
    m_values.clear();
    sqlite3_stmt* all = nullptr;
    int rc = sqlite3_prepare_v2(m_db, "SELECT key, value FROM prefs", -1, &all, nullptr);
    if (rc != SQLITE_OK) {
        why = sqlite3_errmsg(m_db);
        return false;
    }
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
        // Starts as the empty kind, so a NULL or a blob still gets an entry: HasKey answers true
        // while the typed reads warn and return their fallback.
        Value value;
        switch (sqlite3_column_type(all, 1)) {
            case SQLITE_INTEGER: value = static_cast<long long>(sqlite3_column_int64(all, 1)); break;
            case SQLITE_FLOAT: value = sqlite3_column_double(all, 1); break;
            case SQLITE_TEXT: value = columnText(all, 1); break;
            default: break;  // NULL or bytes: present, but of no kind a read accepts
        }
        m_values.insert_or_assign(columnText(all, 0), std::move(value));
    }
    sqlite3_finalize(all);
    // A read error also ends the loop. It fails the load, since a partly filled map would pass for
    // the whole store.
    if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(m_db);
        return false;
    }
    return true;
}

// The map's transparent comparison lets a string_view be looked up without building a string. The
// pointer is good only until that entry is erased, so callers use it at once and do not keep it.
const PreferenceStore::Value* PreferenceStore::find(std::string_view key) const {
    auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second;
}

namespace {

// The cases follow the order of the alternatives in PreferenceStore::Value and must change with
// it. The type is spelled out because that alias is private.
const char* kindOf(const std::variant<std::monostate, long long, double, std::string>& value) {
    switch (value.index()) {
        case 1: return kindName(SQLITE_INTEGER);
        case 2: return kindName(SQLITE_FLOAT);
        case 3: return kindName(SQLITE_TEXT);
        default: return kindName(SQLITE_NULL);
    }
}

}  // namespace

// There is no conversion between kinds: a key last written with SetFloat returns the fallback
// here, even if it holds 2.0.
int PreferenceStore::GetInt(std::string_view key, int fallback) const {
    const Value* found = find(key);
    if (!found) return fallback;
    const long long* value = std::get_if<long long>(found);
    if (!value) {
        Log::Warning("Preference {0} holds {1}, not an integer; using the default", key, kindOf(*found));
        return fallback;
    }
    // The file can hold 64-bit integers, and a plain cast could turn 3000000000 into a negative
    // number. Clamped, it reads as 2147483647; the stored value is left as it is.
    int clamped = static_cast<int>(std::clamp<long long>(*value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    if (clamped != *value) Log::Warning("Preference {0} holds {1}, beyond the integer range; read as {2}", key, *value, clamped);
    return clamped;
}

// An integer is not widened: after SetInt(key, 2) this returns the fallback. A value written by
// SetFloat comes back exactly, since each float fits in a double.
float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
    const Value* found = find(key);
    if (!found) return fallback;
    const double* value = std::get_if<double>(found);
    if (!value) {
        Log::Warning("Preference {0} holds {1}, not a float; using the default", key, kindOf(*found));
        return fallback;
    }
    return static_cast<float>(*value);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    const Value* found = find(key);
    if (!found) return std::string(fallback);
    const std::string* value = std::get_if<std::string>(found);
    if (!value) {
        Log::Warning("Preference {0} holds {1}, not a string; using the default", key, kindOf(*found));
        return std::string(fallback);
    }
    return *value;
}

bool PreferenceStore::HasKey(std::string_view key) const { return find(key) != nullptr; }

// The single path for changes, which keeps the map and the list of writes in step. With no
// database nothing is stored, not even in memory, so reads keep returning their fallbacks.
void PreferenceStore::write(Write::Kind kind, std::string_view key, Value value) {
    if (!m_db) return;
    switch (kind) {
        // Copied, not moved, because the same value goes into m_pending below.
        case Write::Kind::Set: m_values.insert_or_assign(std::string(key), value); break;
        case Write::Kind::Delete:
            if (auto it = m_values.find(key); it != m_values.end()) m_values.erase(it);
            break;
        case Write::Kind::DeleteAll: m_values.clear(); break;
    }
    // Repeated writes to a key are not merged. The list is replayed in order, so the last one
    // wins, and a DeleteAll removes only what was set before it.
    m_pending.push_back({kind, std::string(key), std::move(value)});
}

void PreferenceStore::SetInt(std::string_view key, int value) { write(Write::Kind::Set, key, static_cast<long long>(value)); }

void PreferenceStore::SetFloat(std::string_view key, float value) {
    // SQLite stores NaN as NULL, which would read back as "no value" without a word.
    if (std::isnan(value)) {
        Log::Warning("Preference {0} cannot hold NaN; the value was not written", key);
        return;
    }
    write(Write::Kind::Set, key, static_cast<double>(value));
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) { write(Write::Kind::Set, key, std::string(value)); }

void PreferenceStore::DeleteKey(std::string_view key) { write(Write::Kind::Delete, key, {}); }

// The text fills the key field only; the statement for this kind has no parameters, so no row is
// ever matched against it.
void PreferenceStore::DeleteAll() { write(Write::Kind::DeleteAll, "(every key)", {}); }

void PreferenceStore::BeginBatch() { ++m_batchDepth; }

void PreferenceStore::EndBatch() {
    // Without this check the depth would drop to -1, the next BeginBatch would bring it to 0, and
    // that batch would not be held back.
    if (m_batchDepth == 0) {
        Log::Error("Preference store: a batch was ended that was never begun");
        return;
    }
    // Nothing is handed over here; the writes wait for the next CommitFrame or Flush that finds
    // the depth at 0.
    --m_batchDepth;
}

void PreferenceStore::CommitFrame() {
    // Ahead of the early return, so the writer's messages are logged even in frames without writes
    // or inside a batch.
    reportWriterErrors();
    // A batch still open keeps every pending write back: half of it must never reach the disk.
    if (m_batchDepth > 0 || m_pending.empty() || !m_db) return;
    std::vector<Write> batch = std::move(m_pending);
    m_pending.clear();
    if (!k_WriterThread) {
        // No threads here: the frame's writes are committed in place, once per frame.
        commitOrKeep(std::move(batch));
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        // Appended behind whatever the writer has not taken yet, which keeps the order in which
        // the writes were made.
        m_queued.insert(m_queued.end(), std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
        // After a failed commit the writer waits for new writes before it tries again.
        m_retry = true;
    }
    m_wake.notify_one();
}

// Inside an open batch CommitFrame hands nothing over, so this waits only for writes queued
// earlier. The batch's own writes stay pending.
void PreferenceStore::Flush() {
    CommitFrame();
    if (k_WriterThread && m_writer.joinable()) {
        std::unique_lock lock(m_mutex);
        // An empty queue is not enough, because the writer empties it before it commits; m_writing
        // covers that gap. With m_failing set the queue may stay full, so waiting for it to empty
        // could block forever.
        m_idle.wait(lock, [&] { return (m_queued.empty() || m_failing) && !m_writing; });
    }
    reportWriterErrors();
}

// Atomic because the count is raised on the writer thread and read here without the mutex.
int PreferenceStore::CommitCount() const { return m_commits.load(); }

void PreferenceStore::startWriter() {
    if (!k_WriterThread || !m_db) return;
    m_writer = std::thread([this] { writerLoop(); });
}

void PreferenceStore::stopWriter() {
    if (m_batchDepth > 0) {
        Log::Warning("Preference store closed inside a batch; its writes are kept");
        // With the depth at 0 the Flush below can hand the batch's writes over; otherwise they
        // would be lost with m_pending.
        m_batchDepth = 0;
    }
    Flush();
    if (m_writer.joinable()) {
        {
            // Changed under the mutex, so it cannot slip in between the writer's check of its
            // condition and its sleep. A wake-up lost there would leave join waiting forever.
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        m_writer.join();
    }
    // The writer may have added a message during its last attempt, after the report made by Flush.
    reportWriterErrors();
}

// Runs on the writer thread and holds m_mutex except while it commits. It ends once a stop is
// asked for and the queue is empty, or once a commit fails while stopping.
void PreferenceStore::writerLoop() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        // A non-empty queue wakes the writer only while commits succeed. Without the m_failing
        // test, a failed batch put back in the queue would be tried again at once, in a tight
        // loop; m_retry lets each new hand-over cause one more attempt.
        m_wake.wait(lock, [&] { return m_stop || (!m_queued.empty() && !m_failing) || m_retry; });
        if (m_queued.empty()) {
            if (m_stop) return;
            // Left raised, it would satisfy the wait at once and the loop would spin.
            m_retry = false;
            continue;
        }
        // Everything handed over since the last commit goes in one transaction, never a part of it.
        std::vector<Write> batch = std::move(m_queued);
        m_queued.clear();
        // Set before the mutex is released, so Flush never mistakes the emptied queue for finished
        // work.
        m_writing = true;
        // The commit waits for the disk; with the mutex held, CommitFrame would wait with it.
        lock.unlock();
        std::string why;
        // A failure is rolled back whole, so the entire batch can be replayed. It goes back in
        // front: if a=1 fails while a=2 is being queued, the queue becomes a=1, a=2 and ends at 2.
        // The other way round, the older value would win.
        const bool ok = applyBatch(batch, why);
        lock.lock();
        m_writing = false;
        m_retry = false;
        if (ok) {
            if (m_failing) m_errors.push_back({false, "Preference store writes reach the disk again"});
            m_failing = false;
        } else {
            // Kept, ahead of anything newer, and tried again with the next frame's writes.
            m_queued.insert(m_queued.begin(), std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
            // Reported once for each run of failures. Moving the elements out left the vector's
            // length unchanged, so size() still gives the number of writes.
            if (!m_failing)
                m_errors.push_back({true, "Preference store could not commit " + std::to_string(batch.size()) + " write(s): " + why +
                                              "; they are kept in memory and tried again"});
            m_failing = true;
            // No new hand-over will come during a stop, so the writer gives up after this attempt
            // and lets join return.
            if (m_stop) {
                m_idle.notify_all();
                return;
            }
        }
        m_idle.notify_all();
    }
}

void PreferenceStore::commitOrKeep(std::vector<Write> batch) {
    std::vector<Write> all = std::move(m_unwritten);
    m_unwritten.clear();
    // What failed earlier goes first, so newer values for the same key still win.
    all.insert(all.end(), std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
    std::string why;
    // The list is passed by const reference and stays intact, so it can be kept whole after a
    // failure.
    if (applyBatch(all, why)) return;
    if (!m_failing) Log::Error("Preference store could not commit {0} write(s): {1}; they are kept in memory and tried again", all.size(), why);
    m_failing = true;
    m_unwritten = std::move(all);
}

// Replays the writes with the prepared statements. It runs on the writer thread, or on the calling
// thread where there is no writer, and logs nothing itself: the reason goes back in `why`.
bool PreferenceStore::applyBatch(const std::vector<Write>& batch, std::string& why) {
    auto fail = [&] {
        // Read before the rollback, which would replace the connection's message with its own.
        why = sqlite3_errmsg(m_db);
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    // IMMEDIATE takes the write lock at once, so the commit cannot meet a reader turned writer.
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // No transaction was opened, so there is nothing to roll back. A lock held elsewhere ends
        // up here once the busy timeout of 2000 ms has passed.
        why = sqlite3_errmsg(m_db);
        return false;
    }
    for (const Write& w : batch) {
        sqlite3_stmt* statement = w.kind == Write::Kind::Set ? m_set : w.kind == Write::Kind::Delete ? m_delete : m_deleteAll;
        // Destroyed at the end of each pass, so the same statement can serve the next write in the
        // list.
        StatementReset reset{statement};
        if (w.kind != Write::Kind::DeleteAll) bindKey(statement, w.key);
        if (w.kind == Write::Kind::Set) {
            if (const long long* i = std::get_if<long long>(&w.value)) sqlite3_bind_int64(statement, 2, *i);
            else if (const double* d = std::get_if<double>(&w.value)) sqlite3_bind_double(statement, 2, *d);
            else if (const std::string* t = std::get_if<std::string>(&w.value)) bindText(statement, 2, *t);
            else sqlite3_bind_null(statement, 2);
        }
        // Deleting a key that has no row is also SQLITE_DONE, so an absent key does not fail the
        // batch.
        if (sqlite3_step(statement) != SQLITE_DONE) return fail();
    }
    // The commit is durable (synchronous=FULL) when it returns.
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    ++m_commits;
    // In a browser the file lives in memory until it is copied to the page's persistent storage.
    if (m_persistent) BrowserPage::SaveDataDir();
    return true;
}

void PreferenceStore::reportWriterErrors() {
    if (!k_WriterThread) return;
    std::vector<WriterNews> news;
    {
        std::lock_guard lock(m_mutex);
        // The swap keeps the lock short: logging happens after it is released and cannot hold up
        // the writer.
        news.swap(m_errors);
    }
    // Logged here, on the thread that uses the store, not on the writer.
    for (const WriterNews& n : news) {
        if (n.isError) Log::Error("{0}", n.text);
        else Log::Info("{0}", n.text);
    }
}

}  // namespace engine
