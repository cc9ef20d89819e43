#pragma once
// The thread that writes the store's values, so a save never waits for the
// disk on the frame. It owns its own SQLite connection to the store file and
// always commits the latest values handed to it; values handed over while a
// commit runs replace each other, and only the newest is written next. A
// failed commit (full disk, another process's lock) keeps the values and is
// tried again at the next hand-over or after a second.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace platform {

using StoreValues = std::map<std::string, int, std::less<>>;

class Database;

// Writes `values` as the whole key_values table in one transaction.
bool WriteStoreValues(Database& db, const StoreValues& values);

class SaveWriter {
public:
    explicit SaveWriter(std::string file);
    ~SaveWriter();  // commits what is pending (one last try), then stops
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    void Submit(const StoreValues& values);
    // The newest values committed since the last call, if any (main thread).
    std::optional<StoreValues> TakeCommitted();
    // Waits until everything submitted so far is committed; false on timeout
    // or when the last commit failed.
    bool Flush(std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
    // What the writer has to say (errors, recovery), logged by the main thread.
    struct Message {
        bool error;
        std::string text;
    };
    std::vector<Message> TakeMessages();

private:
    void Run();

    std::string _file;
    std::mutex _mutex;
    std::condition_variable _wake, _done;
    std::optional<StoreValues> _pending, _committed;
    std::uint64_t _submitted = 0, _written = 0;  // generations
    bool _lastFailed = false;
    std::vector<Message> _messages;
    bool _stop = false;
    std::thread _thread;
};

}  // namespace platform
