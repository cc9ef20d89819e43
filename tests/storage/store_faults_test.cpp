// A store that cannot be written now keeps its file; only a really broken
// file is moved aside. Odd contents are read as far as they are sound.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <thread>

#include "platform/core/event_stream.h"
#include "platform/core/log.h"
#include "platform/services/analytics.h"
#include "platform/storage/data_directory.h"
#include "platform/storage/database.h"
#include "platform/storage/key_value_store.h"
#include "tests/storage/temp_dir.h"
#include "tests/support/run_quellix.h"

namespace platform {
namespace {
namespace fs = std::filesystem;
using testing::TempDir;

// A VFS over the default one whose writes fail with "database or disk is
// full" while `g_diskFull` is set: a full disk without filling one.
bool g_diskFull = false;
// The default VFS as it was before the wrapper took its place. It also marks the wrapper as
// installed.
sqlite3_vfs* g_real = nullptr;
// One method table serves all wrapped files. It is filled at the first successful open, and each
// forwarding method looks up the real table through its own file, so the files share no other
// state through it.
sqlite3_io_methods g_methods;
const sqlite3_io_methods* g_realMethods = nullptr;
// SQLite allocates one block of szOsFile bytes per open file. This header takes the front and the
// real VFS's file object follows directly behind it, which is where real() points. base must stay
// the first member, because SQLite passes a pointer to it that is cast back to FullFile.
struct FullFile {
    sqlite3_file base;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

int FullWrite(sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
    // Fails before the real file is touched, so its old contents stay as they were.
    if (g_diskFull) return SQLITE_FULL;
    auto* ff = reinterpret_cast<FullFile*>(f);
    return ff->real()->pMethods->xWrite(ff->real(), data, n, at);
}

int FullOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* out) {
    auto* ff = reinterpret_cast<FullFile*>(f);
    // A full disk also refuses new files, such as a journal or a write-ahead log that does not
    // exist yet. Existing files still open, so their contents can be read. The name is null for
    // SQLite's temporary files, and those go on to the real open.
    if (g_diskFull && (flags & SQLITE_OPEN_CREATE) && name && !fs::exists(name)) return SQLITE_FULL;
    int rc = g_real->xOpen(g_real, name, ff->real(), flags, out);
    if (rc != SQLITE_OK || !ff->real()->pMethods) {
        // A null pMethods tells SQLite that there is no open file here, so it will not call xClose
        // on it.
        f->pMethods = nullptr;
        return rc;
    }
    if (!g_realMethods) {
        g_realMethods = ff->real()->pMethods;
        // Starting from a copy keeps the interface version of the real table, which tells SQLite
        // which of the later methods it may call.
        g_methods = *g_realMethods;
        // Every other method forwards to the real file.
        g_methods.xClose = [](sqlite3_file* f) { auto* r = reinterpret_cast<FullFile*>(f)->real(); return r->pMethods->xClose(r); };
        g_methods.xRead = [](sqlite3_file* f, void* d, int n, sqlite3_int64 a) { auto* r = reinterpret_cast<FullFile*>(f)->real(); return r->pMethods->xRead(r, d, n, a); };
        g_methods.xWrite = FullWrite;
        g_methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 s) { auto* r = reinterpret_cast<FullFile*>(f)->real(); return r->pMethods->xTruncate(r, s); };
        g_methods.xSync = [](sqlite3_file* f, int fl) { auto* r = reinterpret_cast<FullFile*>(f)->real(); return r->pMethods->xSync(r, fl); };
        g_methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) { auto* r = reinterpret_cast<FullFile*>(f)->real(); return r->pMethods->xFileSize(r, s); };
        g_methods.xLock = [](sqlite3_file* f, int l) { auto* r = reinterpret_cast<FullFile*>(f)->real(); return r->pMethods->xLock(r, l); };
        g_methods.xUnlock = [](sqlite3_file* f, int l) { auto* r = reinterpret_cast<FullFile*>(f)->real(); return r->pMethods->xUnlock(r, l); };
        g_methods.xCheckReservedLock = [](sqlite3_file* f, int* o) { auto* r = reinterpret_cast<FullFile*>(f)->real(); return r->pMethods->xCheckReservedLock(r, o); };
        g_methods.xFileControl = [](sqlite3_file* f, int op, void* a) { auto* r = reinterpret_cast<FullFile*>(f)->real(); return r->pMethods->xFileControl(r, op, a); };
        g_methods.xSectorSize = [](sqlite3_file* f) { auto* r = reinterpret_cast<FullFile*>(f)->real(); return r->pMethods->xSectorSize(r); };
        g_methods.xDeviceCharacteristics = [](sqlite3_file* f) { auto* r = reinterpret_cast<FullFile*>(f)->real(); return r->pMethods->xDeviceCharacteristics(r); };
        // The four xShm methods carry the shared memory index that SQLite's write-ahead log mode
        // needs.
        g_methods.xShmMap = [](sqlite3_file* f, int p, int s, int e, void volatile** o) { auto* r = reinterpret_cast<FullFile*>(f)->real(); return r->pMethods->xShmMap(r, p, s, e, o); };
        g_methods.xShmLock = [](sqlite3_file* f, int o, int n, int fl) { auto* r = reinterpret_cast<FullFile*>(f)->real(); return r->pMethods->xShmLock(r, o, n, fl); };
        g_methods.xShmBarrier = [](sqlite3_file* f) { auto* r = reinterpret_cast<FullFile*>(f)->real(); r->pMethods->xShmBarrier(r); };
        g_methods.xShmUnmap = [](sqlite3_file* f, int d) { auto* r = reinterpret_cast<FullFile*>(f)->real(); return r->pMethods->xShmUnmap(r, d); };
        g_methods.xFetch = [](sqlite3_file* f, sqlite3_int64 a, int n, void** p) { auto* r = reinterpret_cast<FullFile*>(f)->real(); return r->pMethods->xFetch(r, a, n, p); };
        g_methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 a, void* p) { auto* r = reinterpret_cast<FullFile*>(f)->real(); return r->pMethods->xUnfetch(r, a, p); };
    }
    f->pMethods = &g_methods;
    return SQLITE_OK;
}

void InstallFullDiskVfs() {
    // Static because SQLite keeps the pointer it is given at registration and does not copy the
    // struct.
    static sqlite3_vfs vfs;
    // SetUp calls this for each test. A second pass would find the wrapper itself as the default
    // VFS, and FullOpen would then call itself without end.
    if (g_real) return;
    g_real = sqlite3_vfs_find(nullptr);
    vfs = *g_real;
    vfs.zName = "quellix-full-disk";
    // Room for the wrapper's header and the real file object behind it; with the real size alone,
    // the real VFS would write past the block.
    vfs.szOsFile = static_cast<int>(sizeof(FullFile)) + g_real->szOsFile;
    vfs.xOpen = FullOpen;
    // The 1 makes this the default VFS, so connections opened without naming one go through it.
    sqlite3_vfs_register(&vfs, 1);
}

// Returns copies in the order of capture. An event without a kind reads as an empty string and
// matches no named kind.
std::vector<nlohmann::json> Events(const std::string& kind) {
    std::vector<nlohmann::json> out;
    for (auto& e : EventStream::Captured())
        if (e.value("kind", "") == kind) out.push_back(e);
    return out;
}

// Leaves a sound file with two keys. The connection closes on return, so a test can then spoil the
// file with nothing else holding it open.
void WriteLevel(const std::string& file, int level) {
    auto db = Database::Open(file);
    KeyValueStore store(*db);
    store.SetInt("LEVEL", level);
    store.SetInt("SOUND", 1);
    ASSERT_TRUE(store.SaveNow());
}

// Goes straight to SQLite, past Database and KeyValueStore, so the file can be given contents that
// they would not write themselves.
void Sql(const std::string& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

class StoreFaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallFullDiskVfs();
        Log::SetEchoToStderr(false);
        Log::Clear();
        EventStream::SetCapture(true);
        EventStream::ClearCaptured();
    }
    void TearDown() override {
        // A failed assertion can leave a case before its mend step, so the flag is cleared here
        // for the next test.
        g_diskFull = false;
        EventStream::SetCapture(false);
    }
    TempDir _dir;
    // Must stay below _dir, since members are initialised in order of declaration and this one
    // uses the folder's path.
    std::string _file = DatabaseFile(_dir.Path());
};

// A healthy store that cannot be written at launch is kept, read, and
// written again once it can be.
TEST_F(StoreFaultsTest, AHealthyStoreThatCannotBeWrittenIsKept) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> spoil, mend;
        int levelRead;  // what the session starts from
    };
    // With a full disk the old contents can still be read, so the session starts from 7. With a
    // folder in place of the write-ahead log they cannot, so it starts from the default 0. The two
    // values also choose the branches further down.
    const Case cases[] = {
        {"full disk", [](const std::string&) { g_diskFull = true; }, [](const std::string&) { g_diskFull = false; }, 7},
        {"-wal path is a folder", [](const std::string& f) { fs::create_directory(f + "-wal"); },
         [](const std::string& f) { fs::remove(f + "-wal"); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string file = DatabaseFile(dir.Path());
        WriteLevel(file, 7);
        c.spoil(file);
        Log::Clear();
        {
            auto db = Database::Open(file);
            EXPECT_EQ(db->MovedAside(), "");
            EXPECT_NE(db->GetHealth(), Database::Health::Ok);
            EXPECT_TRUE(Log::Contains("the file is kept")) << (Log::Entries().empty() ? "" : Log::Entries()[0].message);
            KeyValueStore store(*db);
            EXPECT_EQ(store.GetInt("LEVEL"), c.levelRead);
            store.SetInt("LEVEL", 8);
            store.Save();
            if (c.levelRead == 7) {
                EXPECT_FALSE(store.Flush()) << "the disk is still full";
            }
            for (auto& e : fs::directory_iterator(dir.Path()))
                EXPECT_EQ(e.path().string().find(".broken-"), std::string::npos) << e.path();
            // Mended while the session is still open, so the same store object has to recover
            // without a new Open.
            c.mend(file);
            if (c.levelRead == 7) {  // its contents were read: the next save lands
                store.Save();
                EXPECT_TRUE(store.Flush());
            }
        }
        auto db = Database::Open(file);
        EXPECT_EQ(db->GetHealth(), Database::Health::Ok);
        // In the first case the session read 7 and its 8 lands after the mend. In the second it
        // never saw the old contents, so its 8 must not replace them and the file still holds 7.
        EXPECT_EQ(KeyValueStore(*db).GetInt("LEVEL"), c.levelRead == 7 ? 8 : 7) << "progress never lost";
    }
}

TEST_F(StoreFaultsTest, OddContentsAreReadAsFarAsTheyAreSound) {
    struct Case {
        const char* name;
        const char* sql;
        int level;  // LEVEL read afterwards (0: its default)
        const char* log;
    };
    // Each row starts from LEVEL 3 and SOUND 1. Unusable values fall back to 0 instead of being
    // converted: 2.7 does not become 2, and 4294967298, which is 2^32 + 2, does not wrap to 2. In
    // the table of the wrong shape LEVEL 5 is rescued although SOUND beside it holds text.
    // RAISE(IGNORE) skips the delete without any error, so that trigger shows only in its effect.
    const Case cases[] = {
        {"text value", "UPDATE key_values SET value = 'abc' WHERE key = 'LEVEL'", 0, "\"LEVEL\" holds text"},
        {"blob value", "UPDATE key_values SET value = x'0102' WHERE key = 'LEVEL'", 0, "holds binary data"},
        {"fraction", "UPDATE key_values SET value = 2.7 WHERE key = 'LEVEL'", 0, "holds a fraction"},
        {"beyond int", "UPDATE key_values SET value = 4294967298 WHERE key = 'LEVEL'", 0, "out of range"},
        {"table of the wrong shape",
         "DROP TABLE key_values; CREATE TABLE key_values (key TEXT, value INTEGER, extra TEXT);"
         "INSERT INTO key_values VALUES ('LEVEL', 5, 'x'), ('SOUND', 'loud', 'y')",
         5, "wrong shape"},
        {"table without a value column",
         "DROP TABLE key_values; CREATE TABLE key_values (name TEXT); INSERT INTO key_values VALUES ('LEVEL')", 0,
         "wrong shape"},
        // Tables and views that cannot be written: rebuilt, their values kept.
        {"a view", "ALTER TABLE key_values RENAME TO kv_old; CREATE VIEW key_values AS SELECT key, value FROM kv_old",
         3, "cannot be written as it is"},
        {"a view over a missing table",
         "ALTER TABLE key_values RENAME TO kv_old; CREATE VIEW key_values AS SELECT key, value FROM kv_old;"
         "DROP TABLE kv_old",
         0, "cannot be written as it is"},
        {"a trigger refusing inserts",
         "CREATE TRIGGER no BEFORE INSERT ON key_values BEGIN SELECT RAISE(ABORT, 'no'); END", 3,
         "cannot be written as it is"},
        {"a trigger ignoring deletes", "CREATE TRIGGER keep BEFORE DELETE ON key_values BEGIN SELECT RAISE(IGNORE); END",
         3, "cannot be written as it is"},
        {"a check refusing values",
         "ALTER TABLE key_values RENAME TO kv_old;"
         "CREATE TABLE key_values (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL CHECK (value < 5));"
         "INSERT INTO key_values SELECT * FROM kv_old; DROP TABLE kv_old",
         3, "cannot be written as it is"},
        {"a unique index refusing a value", "CREATE UNIQUE INDEX one_big ON key_values (value > 2)", 3,
         "cannot be written as it is"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string file = DatabaseFile(dir.Path());
        WriteLevel(file, 3);
        Sql(file, c.sql);
        Log::Clear();
        {
            auto db = Database::Open(file);
            KeyValueStore store(*db);
            EXPECT_EQ(store.GetInt("LEVEL"), c.level);
            EXPECT_TRUE(Log::Contains(c.log));
            // 9 is chosen to break two of the cases: it fails the check value < 5, and in the
            // index on value > 2 it gives 1, the same as LEVEL 3. It can be stored only once the
            // table has been rebuilt.
            store.SetInt("BEST", 9);
            store.Save();
            EXPECT_TRUE(store.Flush()) << "saves work again";
        }
        // A second open shows that the repair itself reached the file, and not just the first
        // session's memory.
        auto db = Database::Open(file);
        KeyValueStore store(*db);
        EXPECT_EQ(store.GetInt("BEST"), 9);
        EXPECT_EQ(store.GetInt("LEVEL"), c.level);
    }
}

// Another process holding the write lock delays the commit, never the frame.
TEST_F(StoreFaultsTest, ASaveReturnsWhileAnotherProcessHoldsTheLock) {
    WriteLevel(_file, 1);
    auto db = Database::Open(_file);
    KeyValueStore store(*db);
    sqlite3* other = nullptr;
    sqlite3_open(_file.c_str(), &other);
    // A second connection stands for the other process. BEGIN IMMEDIATE takes the write lock at
    // once, without having to write anything.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SetInt("LEVEL", 2);
    EXPECT_TRUE(store.Save());  // returns with the lock still held
    store.Poll();
    // Save returned true above, yet no event is out: store_committed follows the commit, not the
    // request.
    EXPECT_TRUE(Events("store_committed").empty()) << "not on disk yet";
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The lock is free now, so Flush can wait for the delayed commit and report that it landed.
    EXPECT_TRUE(store.Flush());
    ASSERT_EQ(Events("store_committed").size(), 1u);
    EXPECT_EQ(Events("store_committed")[0]["values"]["LEVEL"], 2);
}

// The game's last save fails at exit while another process holds the lock:
// the store says so from its teardown, after main has returned, and the log
// must still be there to take it (the sanitizer build stops on a use after free).
TEST_F(StoreFaultsTest, ASaveFailingAtExitUnderAnotherProcesssLockIsLoggedSafely) {
    WriteLevel(_file, 1);
    sqlite3* other = nullptr;
    sqlite3_open(_file.c_str(), &other);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The call returns after the child has ended, so the lock is held through the child's whole
    // life, teardown included, and is released only below.
    const std::string out = test::RunQuellix("play --headless --seconds 3 --data-dir '" + _dir.Path() + "'");
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(out.find("AddressSanitizer"), std::string::npos) << out;
    EXPECT_NE(out.find("saving to " + _file + " failed"), std::string::npos) << out;
    // A save that fails does not change the exit code of the game.
    EXPECT_NE(out.find("\nexit 0"), std::string::npos) << out;
    auto db = Database::Open(_file);
    EXPECT_EQ(KeyValueStore(*db).GetInt("LEVEL"), 1) << "the file is kept as it was";
}

TEST_F(StoreFaultsTest, TheWriteAheadLogStaysSmall) {
    auto db = Database::Open(_file);
    KeyValueStore store(*db);
    // 300 commits of 50 keys each make 15,000 written values, which would pass the limit below if
    // the log were never reset.
    for (int i = 0; i < 300; ++i) {
        for (int k = 0; k < 50; ++k) store.SetInt("KEY_" + std::to_string(k), i);
        store.SaveNow();
    }
    // Measured while db is still open, because SQLite normally checkpoints and deletes the log
    // when the last connection closes.
    EXPECT_LE(fs::file_size(_file + "-wal"), 128u * 1024);
}

TEST_F(StoreFaultsTest, TheAnalyticsQueueKeepsTheNewestEvents) {
    auto db = Database::OpenInMemory();
    Analytics analytics(*db);
    // The numbers run from 0 to kMaxQueuedEvents + 19, which is 20 too many, so 0 to 19 are
    // dropped and 20 is the oldest left.
    for (int i = 0; i < Analytics::kMaxQueuedEvents + 20; ++i) analytics.CustomEvent("E", {{"i", i}});
    Statement count = db->Prepare("SELECT COUNT(*), MIN(params) FROM analytics_events");
    ASSERT_TRUE(count.Step());
    EXPECT_EQ(count.Int(0), Analytics::kMaxQueuedEvents);
    // Ordered by id and not by params, since as text {"i":100} sorts before {"i":20}.
    Statement oldest = db->Prepare("SELECT params FROM analytics_events ORDER BY id LIMIT 1");
    ASSERT_TRUE(oldest.Step());
    EXPECT_EQ(oldest.Text(0), "{\"i\":20}");
}

}  // namespace
}  // namespace platform
