#include "platform/storage/database.h"

#include "platform/core/log.h"

#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

namespace platform {
namespace fs = std::filesystem;

struct Database::Impl {
    sqlite3* db = nullptr;
    // A connection used off the main thread keeps its errors instead of
    // logging them: the log belongs to the main thread.
    bool quiet = false;
    // Holds only the latest message; a further error overwrites it.
    std::string lastError;
    // The v2 close tolerates statements that are still open: SQLite frees the connection once the
    // last one is finalized. A null handle is ignored.
    ~Impl() { sqlite3_close_v2(db); }
    void Report(const std::string& message) {
        if (quiet) lastError = message;
        else Log::Error(message);
    }
};

struct Statement::Impl {
    sqlite3* db = nullptr;
    Database::Impl* owner = nullptr;
    sqlite3_stmt* stmt = nullptr;
    ~Impl() { sqlite3_finalize(stmt); }
    bool MayStart() const;
    void Report(const char* what) const {
        owner->Report(std::string("Database: ") + what + " failed: " + sqlite3_errmsg(db));
    }
};

namespace {

// The text of another statement of `db` still reading rows, or null. Outside
// a transaction such a read holds a snapshot that a write beside it would
// have to upgrade; SQLite answers that with "database is locked" at once
// whenever the other connection has committed since, busy timeout or not.
const char* OpenReadBeside(sqlite3* db, sqlite3_stmt* self) {
    if (!sqlite3_get_autocommit(db)) return nullptr;  // in BEGIN IMMEDIATE: the lock is held
    for (sqlite3_stmt* s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
        if (s != self && sqlite3_stmt_busy(s)) return sqlite3_sql(s);
    return nullptr;
}

// Why a file could not be used, and whether moving it aside is right: only a
// file that is really broken goes. Full disks, read-only files, I/O errors
// and other processes' locks say nothing about the progress inside.
struct OpenFailure {
    std::string message;
    // Permits Open to move the file away, so it must stay false for failures that may pass.
    bool fileIsBad = false;
};

// Extended result codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and
// 779 & 0xff gives 11, SQLITE_CORRUPT.
bool IsBrokenFile(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Every connection keeps the write-ahead log small: checkpoints every 16
// pages and truncates the log to 64 KB afterwards.
constexpr const char* kConnectionPragmas =
    "PRAGMA synchronous=FULL; PRAGMA wal_autocheckpoint=16; PRAGMA journal_size_limit=65536;";

std::unique_ptr<Database::Impl> OpenConnection(const std::string& path, int flags, OpenFailure& failure) {
    auto impl = std::make_unique<Database::Impl>();
    int rc = sqlite3_open_v2(path.c_str(), &impl->db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite normally hands back a handle even when opening fails. The message is copied here,
        // before impl closes that handle on return; without a handle only the code's generic text
        // is available.
        failure.message = impl->db ? sqlite3_errmsg(impl->db) : sqlite3_errstr(rc);
        failure.fileIsBad = IsBrokenFile(rc);
        return nullptr;
    }
    sqlite3_extended_result_codes(impl->db, 1);
    // Waits up to three seconds for another connection's lock before giving up with a busy error.
    sqlite3_busy_timeout(impl->db, 3000);
    return impl;
}

bool RunPragmas(sqlite3* db, const char* sql, OpenFailure& failure) {
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    if (rc == SQLITE_OK) return true;
    failure.message = error ? error : sqlite3_errstr(rc);
    failure.fileIsBad = IsBrokenFile(rc);
    // The message was allocated by SQLite; freeing null is harmless.
    sqlite3_free(error);
    return false;
}

// quick_check reads every page: a file that is not SQLite fails to prepare,
// a damaged one answers with something other than "ok".
bool QuickCheckPasses(sqlite3* db, OpenFailure& failure) {
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    std::string verdict;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(check);
        if (rc == SQLITE_ROW) {
            auto text = sqlite3_column_text(check, 0);
            verdict = text ? reinterpret_cast<const char*>(text) : "";
            // A row is success here, so it is folded into SQLITE_OK. Finishing without a row
            // leaves the verdict empty, which counts as damage below.
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        failure.message = sqlite3_errmsg(db);
        failure.fileIsBad = IsBrokenFile(rc);
        return false;
    }
    if (verdict != "ok") {
        failure.message = "integrity check reports: " + verdict;
        failure.fileIsBad = true;
        return false;
    }
    return true;
}

std::unique_ptr<Database::Impl> TryOpen(const std::string& path, OpenFailure& failure) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        // Flagged as bad explicitly, because SQLite's own error for a folder is not among the
        // codes IsBrokenFile accepts.
        failure = {"a folder stands where the file should be", true};
        return nullptr;
    }
    auto impl = OpenConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, failure);
    if (!impl || !QuickCheckPasses(impl->db, failure)) return nullptr;
    // WAL keeps the last committed state readable at every instant; FULL
    // syncs each commit so it survives a kill or a power cut.
    if (!RunPragmas(impl->db, "PRAGMA journal_mode=WAL;", failure) ||
        !RunPragmas(impl->db, kConnectionPragmas, failure))
        return nullptr;
    // A connection that cannot write (read-only file or folder) still opens;
    // find out now rather than at the first save.
    if (!RunPragmas(impl->db, "BEGIN IMMEDIATE; COMMIT;", failure)) return nullptr;
    return impl;
}

// The file's contents for a session that cannot write it. When even the
// shared-memory file cannot be made (a full disk), a file whose log is empty
// holds every commit, so it is read as an unchanging file.
std::unique_ptr<Database::Impl> TryOpenReadOnly(const std::string& path) {
    // The reasons are dropped because Open reports the failure that led here.
    OpenFailure ignored;
    auto impl = OpenConnection(path, SQLITE_OPEN_READONLY, ignored);
    if (impl && QuickCheckPasses(impl->db, ignored)) return impl;
    std::error_code ec;
    // An immutable open ignores the write-ahead log, so commits still waiting there would silently
    // be missing. A log that is not a regular file also rules this route out.
    if (fs::exists(path + "-wal", ec) && (!fs::is_regular_file(path + "-wal", ec) || fs::file_size(path + "-wal", ec) != 0))
        return nullptr;
    std::string uri = "file:";
    for (char c : path) {
        // These characters have a meaning in a URI: a file named a?b.db would otherwise end at the
        // question mark. It becomes a%3Fb.db.
        if (c == '%' || c == '?' || c == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            uri += hex;
        } else {
            uri += c;
        }
    }
    impl = OpenConnection(uri + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, ignored);
    if (impl && QuickCheckPasses(impl->db, ignored)) return impl;
    return nullptr;
}

std::string TimeStamp(std::chrono::system_clock::time_point now) {
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Moves the file and its journal aside; returns the new name or "".
std::string MoveAside(const std::string& path, std::chrono::system_clock::time_point now) {
    std::string base = path + ".broken-" + TimeStamp(now);
    std::string target = base;
    std::error_code ec;
    // A second broken file within the same second gets the suffix -2, then -3. The symlink test
    // also catches dangling links, for which exists() is false.
    for (int n = 2; fs::exists(target, ec) || fs::is_symlink(target, ec); ++n)
        target = base + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    // The journals have not been touched yet, so a failed move leaves them beside their database.
    if (ec) {
        Log::Error("Database: cannot move broken " + path + " aside: " + ec.message());
        return "";
    }
    // A journal left beside a fresh file would be replayed into it.
    for (const char* suffix : {"-wal", "-journal"})
        if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, target + suffix, ec);
    // The shared-memory file is only an index of the log that SQLite can rebuild, so it is deleted
    // rather than kept.
    fs::remove(path + "-shm", ec);
    return target;
}

}  // namespace

Database::Database(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
Database::~Database() = default;

// Does not return null: the worst case is an in-memory database whose health says so. The time is
// used only to name a file that is moved aside.
std::unique_ptr<Database> Database::Open(const std::string& file,
                                         std::chrono::system_clock::time_point now) {
    OpenFailure failure;
    auto impl = TryOpen(file, failure);
    std::string movedAside;
    if (!impl && failure.fileIsBad) {
        movedAside = MoveAside(file, now);
        Log::Error("Database: " + file + " is unusable (" + failure.message + ")" +
                   (movedAside.empty() ? std::string()
                                       : "; moved aside as " + movedAside +
                                             ", starting with defaults"));
        // Retries only when the path has been freed. The second attempt creates a new file, and
        // its failure replaces the first one's message.
        if (!movedAside.empty()) impl = TryOpen(file, failure);
    }
    Health health = Health::Ok;
    if (!impl && movedAside.empty() && !failure.fileIsBad) {
        // Healthy but not writable now: keep it, play on from what it holds.
        impl = TryOpenReadOnly(file);
        health = impl ? Health::ReadOnly : Health::Memory;
        Log::Error("Database: cannot write " + file + " (" + failure.message + "); the file is kept, " +
                   (impl ? "the game plays on from its contents" : "the game plays on in memory") +
                   " and saves again when it can");
    }
    if (!impl) {
        // Health is still Ok only if the branch above was skipped, so this covers a broken file
        // that could not be moved or replaced, without logging the other case twice.
        if (health == Health::Ok)
            Log::Error("Database: cannot open " + file + " (" + failure.message +
                       "); progress will not be kept this session");
        auto memory = OpenInMemory();
        memory->_movedAside = movedAside;
        // The wanted file is remembered here while _path stays ":memory:", so the two differ in
        // this fallback.
        memory->_file = file;
        memory->_health = Health::Memory;
        return memory;
    }
    std::unique_ptr<Database> db(new Database(std::move(impl)));
    db->_path = file;
    db->_file = file;
    db->_movedAside = movedAside;
    db->_health = health;
    return db;
}

std::unique_ptr<Database> Database::OpenInMemory() {
    auto impl = std::make_unique<Impl>();
    sqlite3_open(":memory:", &impl->db);
    std::unique_ptr<Database> db(new Database(std::move(impl)));
    db->_path = ":memory:";
    return db;
}

// Opens without SQLITE_OPEN_CREATE, so a missing file is an error. There is no integrity check or
// moving aside, and error is written only on failure.
std::unique_ptr<Database> Database::Connect(const std::string& file, std::string* error) {
    OpenFailure failure;
    auto impl = OpenConnection(file, SQLITE_OPEN_READWRITE, failure);
    if (impl && (!RunPragmas(impl->db, "PRAGMA journal_mode=WAL;", failure) ||
                 !RunPragmas(impl->db, kConnectionPragmas, failure)))
        impl.reset();
    if (!impl) {
        if (error) *error = failure.message;
        return nullptr;
    }
    // Set once the connection works; errors up to this point travel through the failure message
    // instead.
    impl->quiet = true;
    std::unique_ptr<Database> db(new Database(std::move(impl)));
    db->_path = db->_file = file;
    return db;
}

bool Database::Exec(std::string_view sql) {
    if (const char* reading = OpenReadBeside(_impl->db, nullptr)) {
        _impl->Report("Database: \"" + std::string(sql) + "\" refused while \"" + reading + "\" is still reading");
        return false;
    }
    char* error = nullptr;
    int rc = sqlite3_exec(_impl->db, std::string(sql).c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        _impl->Report("Database: " + std::string(error ? error : sqlite3_errstr(rc)) + " in: " +
                   std::string(sql));
        sqlite3_free(error);
        return false;
    }
    return true;
}

// Compiles only the first statement in sql. On an error the returned Statement is not Ok(), so
// binding does nothing and stepping returns false; callers can chain calls and check at the end.
Statement Database::Prepare(std::string_view sql) {
    Statement s;
    s._impl->db = _impl->db;
    s._impl->owner = _impl.get();
    if (sqlite3_prepare_v2(_impl->db, sql.data(), static_cast<int>(sql.size()), &s._impl->stmt,
                           nullptr) != SQLITE_OK) {
        _impl->Report("Database: " + std::string(sqlite3_errmsg(_impl->db)) + " in: " +
                   std::string(sql));
        sqlite3_finalize(s._impl->stmt);
        s._impl->stmt = nullptr;
    }
    return s;
}

bool Database::Begin() { return Exec("BEGIN IMMEDIATE"); }

bool Database::Transaction(const std::function<bool()>& body) {
    if (!Begin()) return false;
    if (body() && Commit()) return true;
    Rollback();
    return false;
}

std::int64_t Database::LastInsertId() const { return sqlite3_last_insert_rowid(_impl->db); }
bool Database::Commit() { return Exec("COMMIT"); }
void Database::Rollback() {
    if (!sqlite3_get_autocommit(_impl->db)) Exec("ROLLBACK");
}

// Reading also clears the message, so an old error is not mistaken for a new one.
std::string Database::TakeLastError() { return std::exchange(_impl->lastError, std::string()); }

bool Database::QuickCheck() {
    Statement s = Prepare("PRAGMA quick_check");
    return s.Step() && s.Text(0) == "ok";
}

Statement::Statement() : _impl(std::make_unique<Impl>()) {}
Statement::~Statement() = default;
Statement::Statement(Statement&&) noexcept = default;
Statement& Statement::operator=(Statement&&) noexcept = default;

// The first test matters after a move, which leaves the source without an _impl.
bool Statement::Ok() const { return _impl && _impl->stmt; }

// Indexes count from 0 here but from 1 in SQLite, so Bind(0, value) sets the first parameter.
Statement& Statement::Bind(int index, std::int64_t value) {
    if (Ok()) sqlite3_bind_int64(_impl->stmt, index + 1, value);
    return *this;
}
Statement& Statement::Bind(int index, double value) {
    if (Ok()) sqlite3_bind_double(_impl->stmt, index + 1, value);
    return *this;
}
// SQLITE_TRANSIENT makes SQLite copy the text during the call, so the view may refer to a
// temporary.
Statement& Statement::Bind(int index, std::string_view text) {
    if (Ok())
        sqlite3_bind_text(_impl->stmt, index + 1, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    return *this;
}

// A write stepped beside an open read is refused: see OpenReadBeside.
bool Statement::Impl::MayStart() const {
    if (sqlite3_stmt_busy(stmt) || sqlite3_stmt_readonly(stmt)) return true;
    const char* reading = OpenReadBeside(db, stmt);
    if (!reading) return true;
    owner->Report(std::string("Database: \"") + sqlite3_sql(stmt) + "\" refused while \"" + reading +
                  "\" is still reading");
    return false;
}

bool Statement::Step() {
    if (!Ok() || !_impl->MayStart()) return false;
    int rc = sqlite3_step(_impl->stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) _impl->Report("step");
    return false;
}

bool Statement::Run() {
    if (!Ok() || !_impl->MayStart()) return false;
    int rc;
    while ((rc = sqlite3_step(_impl->stmt)) == SQLITE_ROW) {}
    if (rc != SQLITE_DONE) {
        _impl->Report("statement");
        return false;
    }
    return true;
}

// SQLite refuses new bindings on a statement in mid-run, so reset before binding again. Resetting
// alone would keep the old values; after clearing, unbound parameters are NULL.
void Statement::Reset() {
    if (!Ok()) return;
    sqlite3_reset(_impl->stmt);
    sqlite3_clear_bindings(_impl->stmt);
}

// Ask before reading the value: a converting read such as Text() on an integer leaves SQLite's
// reported type undefined.
Statement::Type Statement::ColumnType(int column) const {
    if (!Ok()) return Type::Null;
    switch (sqlite3_column_type(_impl->stmt, column)) {
        case SQLITE_INTEGER: return Type::Integer;
        case SQLITE_FLOAT: return Type::Float;
        case SQLITE_TEXT: return Type::Text;
        case SQLITE_BLOB: return Type::Blob;
        default: return Type::Null;
    }
}

// A NULL column also reads as 0; ColumnType tells the two apart.
std::int64_t Statement::Int(int column) const {
    return Ok() ? sqlite3_column_int64(_impl->stmt, column) : 0;
}
double Statement::Double(int column) const {
    return Ok() ? sqlite3_column_double(_impl->stmt, column) : 0.0;
}
std::string Statement::Text(int column) const {
    if (!Ok()) return {};
    // The text must be fetched before its byte count, since fetching may convert the value and
    // change its size. Using the count preserves embedded zero bytes.
    auto text = sqlite3_column_text(_impl->stmt, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<size_t>(sqlite3_column_bytes(_impl->stmt, column)))
                : std::string();
}

}  // namespace platform
