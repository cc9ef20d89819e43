// SIGINT and SIGTERM end a run in every mode: the pending save is committed
// (a store_committed for every store_save), the store passes its integrity
// check, and the exit status is 128 + the signal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/storage/temp_dir.h"

namespace {

struct SignalledRun {
    int status = -1;  // the exit status, -1 when it did not exit by itself
    std::vector<nlohmann::json> events;
};

// Starts `quellix play MODE ...`, sends `signal` once the game has asked for
// its first save, and reads the events stream to its end. A run that ignores
// the signal is killed after a minute so the suite cannot hang on it.
SignalledRun PlayAndSignal(const std::string& mode, const std::string& dataDir, int signal) {
    int out[2];
    if (pipe(out) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        close(out[0]);
        if (chdir(QUELLIX_SOURCE_DIR) != 0) _exit(127);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execl(QUELLIX_BINARY, QUELLIX_BINARY, "play", mode.c_str(), "--skip-start", "--events", "--data-dir",
              dataDir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::mutex m;
    std::condition_variable ended;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock lock(m);
        if (!ended.wait_for(lock, std::chrono::minutes(1), [&] { return done; })) kill(pid, SIGKILL);
    });
    SignalledRun run;
    FILE* stream = fdopen(out[0], "r");
    bool sent = false;
    char line[1 << 16];
    while (fgets(line, sizeof line, stream)) {
        auto event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_discarded()) continue;
        run.events.push_back(event);
        if (!sent && event.value("kind", "") == "store_save") {
            kill(pid, signal);
            sent = true;
        }
    }
    fclose(stream);
    int raw = 0;
    waitpid(pid, &raw, 0);
    {
        std::lock_guard lock(m);
        done = true;
    }
    ended.notify_one();
    watchdog.join();
    if (WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
    return run;
}

std::string IntegrityOf(const std::string& file, int* level) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        if (sqlite3_prepare_v2(db, "SELECT value FROM key_values WHERE key = 'LEVEL'", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            *level = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return result;
}

TEST(QuitSignalsTest, EachModeEndsOnSigintAndSigtermWithItsLastSaveCommitted) {
    struct Case {
        const char* mode;
        int signal;
    };
    for (const Case c : {Case{"--headless", SIGTERM}, Case{"--headless", SIGINT}, Case{"--offscreen", SIGTERM},
                         Case{"--offscreen", SIGINT}}) {
        SCOPED_TRACE(std::string(c.mode) + " " + strsignal(c.signal));
        platform::testing::TempDir data;
        const SignalledRun run = PlayAndSignal(c.mode, data.Path(), c.signal);
        if (std::string(c.mode) == "--offscreen" && run.status == 1 && run.events.empty())
            GTEST_SKIP() << "no offscreen OpenGL ES 3 context on this machine";
        EXPECT_EQ(run.status, 128 + c.signal);
        // Every save asked for was committed before the program ended.
        nlohmann::json asked, committed;
        for (const auto& e : run.events) {
            if (e["kind"] == "store_save") asked = e["values"];
            if (e["kind"] == "store_committed") committed = e["values"];
        }
        ASSERT_FALSE(asked.is_null()) << "the game never saved";
        EXPECT_EQ(committed, asked);
        int level = -1;
        EXPECT_EQ(IntegrityOf(data.Path() + "/quellix.db", &level), "ok");
        EXPECT_EQ(level, asked.value("LEVEL", -2));
    }
}

}  // namespace
