/*
 * Tests KeyValueStore on real database files: values are visible as soon as they are set, but
 * reach the file only with a save. Most tests close the connection and open a new one, so that
 * what they read comes from disk. Others damage the file before opening it, or kill a child
 * process in the middle of saving, and check that the store still opens with usable contents. Log
 * and EventStream hold shared state, which the fixture resets.
 */
#include "platform/core/event_stream.h"
#include "platform/core/log.h"
#include "platform/storage/data_directory.h"
#include "platform/storage/database.h"
#include "platform/storage/key_value_store.h"
#include "tests/storage/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {
namespace fs = std::filesystem;
using testing::TempDir;

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        EventStream::SetCapture(true);
        EventStream::ClearCaptured();
        _file = DatabaseFile(_dir.Path());
    }
    void TearDown() override { EventStream::SetCapture(false); }
    TempDir _dir;
    std::string _file;
};

TEST_F(KeyValueStoreTest, DefaultsSetSaveAndReopen) {
    {
        auto db = Database::Open(_file);
        KeyValueStore store(*db);
        EXPECT_EQ(store.GetInt("LEVEL"), 0);
        EXPECT_EQ(store.GetInt("CAM_SHAKE", 1), 1);
        store.SetInt("LEVEL", 4);
        store.SetInt("MAX_LEVEL", 7);
        EXPECT_EQ(store.GetInt("LEVEL"), 4);  // visible before saving
        ASSERT_TRUE(store.Save());
        store.SetInt("LEVEL", 99);  // never saved
    }
    auto db = Database::Open(_file);
    KeyValueStore store(*db);
    // The value is 4 and not 99, so closing the store must not save pending changes by itself.
    EXPECT_EQ(store.GetInt("LEVEL"), 4);
    EXPECT_EQ(store.GetInt("MAX_LEVEL"), 7);
    EXPECT_EQ(store.GetInt("CAM_SHAKE", 1), 1);
    // An empty MovedAside means the file was accepted as it was.
    EXPECT_EQ(db->MovedAside(), "");

    const auto& events = EventStream::Captured();
    // Setting LEVEL to 99 adds no event, since only saves are reported.
    ASSERT_EQ(events.size(), 2u);  // asked for, then on disk (reported before the store closed)
    EXPECT_EQ(events[0]["kind"], "store_save");
    EXPECT_EQ(events[0]["values"], (nlohmann::json{{"LEVEL", 4}, {"MAX_LEVEL", 7}}));
    EXPECT_EQ(events[1]["kind"], "store_committed");
    EXPECT_EQ(events[1]["values"], events[0]["values"]);
}

TEST_F(KeyValueStoreTest, DeleteAllClearsTheFileOnSave) {
    {
        auto db = Database::Open(_file);
        KeyValueStore store(*db);
        store.SetInt("LEVEL", 3);
        store.SetInt("VIBRATION", 1);
        store.Save();
        store.DeleteAll();
        // Like a set, the deletion is visible before any save; the -1 default proves the key is
        // gone and not merely 0.
        EXPECT_EQ(store.GetInt("LEVEL", -1), -1);
        // This second save is what empties the file; without it the reopened store would still
        // hold both keys.
        store.Save();
    }
    auto db = Database::Open(_file);
    KeyValueStore store(*db);
    EXPECT_TRUE(store.Values().empty());
    // The comparison needs an empty object, as a default json value would be null and not equal to
    // {}.
    EXPECT_EQ(EventStream::Captured().back()["values"], nlohmann::json::object());
}

// Ways a store file goes bad on a device; each must be moved aside and the
// game must start on defaults with a store that works.
struct BrokenCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*spoil)(const std::string& file);
};

void WriteValidStore(const std::string& file) {
    auto db = Database::Open(file);
    KeyValueStore store(*db);
    for (int i = 0; i < 200; ++i) store.SetInt("KEY_" + std::to_string(i), i);
    store.Save();
}  // closing the last connection folds the journal into the file

// Opening for both reading and writing keeps the existing contents, where writing alone would
// truncate the file. Only count bytes from at on are replaced.
void Overwrite(const std::string& file, std::streamoff at, std::streamsize count) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(at);
    std::string junk(static_cast<size_t>(count), '\xAB');
    f.write(junk.data(), count);
}

// The damaged rows start from a valid store. The first loses the 16 bytes with which each SQLite
// file identifies itself; the second loses bytes 4096 to 8191 and keeps a sound header, so
// checking the header alone would not find it.
const BrokenCase kBrokenCases[] = {
    {"NotADatabase", [](const std::string& file) {
         std::ofstream(file) << std::string(3000, 'x') << "\nnot a database\n";
     }},
    {"DamagedHeader", [](const std::string& file) { WriteValidStore(file); Overwrite(file, 0, 16); }},
    {"DamagedTablePage", [](const std::string& file) { WriteValidStore(file); Overwrite(file, 4096, 4096); }},
    {"DirectoryInTheWay", [](const std::string& file) { fs::create_directories(file + "/inside"); }},
};

TEST_F(KeyValueStoreTest, BrokenStoreIsMovedAsideAndDefaultsApply) {
    for (const auto& c : kBrokenCases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string file = DatabaseFile(dir.Path());
        c.spoil(file);
        // Clearing after the damage is done drops messages from writing the valid store, so the
        // one below must come from this Open.
        Log::Clear();

        auto db = Database::Open(file);
        ASSERT_NE(db->MovedAside(), "");
        EXPECT_EQ(db->MovedAside().rfind(file + ".broken-", 0), 0u) << db->MovedAside();
        EXPECT_TRUE(fs::exists(db->MovedAside()));
        EXPECT_TRUE(Log::Contains("moved aside as"));
        // The replacement store takes over the original path, so callers need not know that the
        // old file was moved.
        EXPECT_EQ(db->Path(), file);

        KeyValueStore store(*db);
        EXPECT_TRUE(store.Values().empty());
        store.SetInt("LEVEL", 2);
        EXPECT_TRUE(store.Save());
        EXPECT_TRUE(store.Flush());  // saves are committed by the writer thread
        db.reset();
        auto again = Database::Open(file);
        // The new file must open without being moved again, which shows that the recovery lasts
        // beyond the first session.
        EXPECT_EQ(again->MovedAside(), "");
        EXPECT_EQ(KeyValueStore(*again).GetInt("LEVEL"), 2);
    }
}

// A child process saves new generations of every key without pause and is
// killed at random moments; the store must always open with one whole
// generation, never a mix and never broken.
TEST_F(KeyValueStoreTest, KillDuringSaveLeavesOldOrNewValues) {
    constexpr int kKeys = 300;
    // The fixed seed repeats the same delays, from 0 to 25 ms, in each run; where the kill lands
    // still depends on the machine.
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> delayMicros(0, 25000);
    auto key = [](int i) { return "KEY_" + std::to_string(i); };
    int sawNewValues = 0;

    // Indexed by writerThread: slot 0 counts rounds using SaveNow, slot 1 those using Save.
    int sawNewValuesByPath[2] = {0, 0};
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const bool writerThread = round % 2 == 1;  // the save writer, or the old path on this thread
        TempDir dir;
        std::string file = DatabaseFile(dir.Path());
        {
            // Generation 0 is saved first so there are complete old values to fall back on. The
            // scope closes the connection before the fork, because a SQLite connection must not be
            // carried into a child process.
            auto db = Database::Open(file);
            KeyValueStore store(*db);
            for (int i = 0; i < kKeys; ++i) store.SetInt(key(i), 0);
            ASSERT_TRUE(store.Save());
        }
        // The pipe tells the parent when the child is ready to save. Without it a short delay
        // could run out while the child is still opening the database.
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Log::SetEchoToStderr(false);
            EventStream::SetCapture(false);
            auto db = Database::Open(file);
            KeyValueStore store(*db);
            for (int generation = 1; generation < 1000000; ++generation) {
                for (int i = 0; i < kKeys; ++i) store.SetInt(key(i), generation);
                // The byte is sent once, with the first generation set and just before its save,
                // so the random delay starts there. The child leaves with _exit, which skips the
                // exit handlers and static destructors copied from the test process.
                if (generation == 1 && write(started[1], "s", 1) != 1) _exit(2);
                if (writerThread) store.Save();
                else store.SaveNow();
            }
            _exit(0);
        }
        char signal;
        // Blocks until the child has written its byte; a child that died earlier would not deliver
        // one and fail the check.
        ASSERT_EQ(read(started[0], &signal, 1), 1);
        close(started[0]);
        close(started[1]);
        usleep(static_cast<useconds_t>(delayMicros(random)));
        // SIGKILL can't be caught, so no destructor, flush or rollback runs in the child.
        kill(child, SIGKILL);
        int status = 0;
        // Waiting makes sure the process is gone and its file locks are released before the file
        // is opened again.
        waitpid(child, &status, 0);

        auto db = Database::Open(file);
        EXPECT_EQ(db->MovedAside(), "");
        EXPECT_TRUE(db->QuickCheck());
        KeyValueStore store(*db);
        ASSERT_EQ(store.Values().size(), static_cast<size_t>(kKeys));
        // The first key sets the generation that the others must match. Generation 0 is a valid
        // outcome, when no save completed; the default of -1 exposes a missing key.
        int generation = store.GetInt(key(0), -1);
        for (int i = 1; i < kKeys; ++i) ASSERT_EQ(store.GetInt(key(i), -1), generation) << key(i);
        if (generation > 0) ++sawNewValues, ++sawNewValuesByPath[writerThread];
    }
    // If each round ended with generation 0 the checks above would pass without testing an
    // interrupted save, so at least one completed save is required, and one on the writer thread.
    EXPECT_GT(sawNewValues, 0) << "the child never completed a save: nothing was tested";
    EXPECT_GT(sawNewValuesByPath[1], 0) << "no save on the writer thread completed";
}

TEST(DataDirectoryTest, OverrideIsCreatedAndHoldsTheDatabase) {
    TempDir dir;
    // Neither a nor b exists yet, so both have to be created, and the trailing slash must be gone
    // from the result.
    std::string nested = dir.Path() + "/a/b/";
    EXPECT_EQ(ResolveDataDirectory(nested), dir.Path() + "/a/b");
    EXPECT_TRUE(fs::is_directory(dir.Path() + "/a/b"));
    EXPECT_EQ(DatabaseFile(dir.Path() + "/a/b"), dir.Path() + "/a/b/quellix.db");
}

}  // namespace
}  // namespace platform
