/*
 * Runs saves on a background thread with its own database connection. Submit leaves a copy of the
 * values in _pending and wakes Run, which takes it, releases the lock for the disk work and then
 * posts the outcome for TakeCommitted, TakeMessages and Flush. The state shared between the
 * threads is guarded by _mutex, while the connection stays local to Run.
 */
#include "platform/storage/save_writer.h"

#include "platform/storage/database.h"

#include <utility>

namespace platform {

// The key_values table must already exist, since nothing here creates it.
bool WriteStoreValues(Database& db, const StoreValues& values) {
    // The table is rewritten whole: it holds a handful of keys, and one
    // transaction makes the change all-or-nothing.
    return db.Transaction([&] {
        if (!db.Exec("DELETE FROM key_values")) return false;
        Statement insert = db.Prepare("INSERT INTO key_values (key, value) VALUES (?, ?)");
        for (auto& [key, value] : values) {
            if (!insert.Bind(0, key).Bind(1, value).Run()) return false;
            insert.Reset();
        }
        return true;
    });
}

// _thread is declared last in the class, so the other members are ready before Run starts.
SaveWriter::SaveWriter(std::string file) : _file(std::move(file)), _thread([this] { Run(); }) {}

SaveWriter::~SaveWriter() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_one();
    _thread.join();
}

void SaveWriter::Submit(const StoreValues& values) {
    {
        std::lock_guard lock(_mutex);
        _pending = values;
        ++_submitted;
    }
    _wake.notify_one();
}

std::vector<SaveWriter::Message> SaveWriter::TakeMessages() {
    std::lock_guard lock(_mutex);
    return std::exchange(_messages, {});
}

std::optional<StoreValues> SaveWriter::TakeCommitted() {
    std::lock_guard lock(_mutex);
    return std::exchange(_committed, std::nullopt);
}

// Clearing _lastFailed lets only a failure reported after this call end the wait early. With
// _submitted at 3, a commit of generation 2 keeps it waiting.
bool SaveWriter::Flush(std::chrono::milliseconds timeout) {
    std::unique_lock lock(_mutex);
    const std::uint64_t target = _submitted;
    _lastFailed = false;
    _done.wait_for(lock, timeout, [&] { return _written >= target || _lastFailed; });
    return _written >= target;
}

void SaveWriter::Run() {
    std::unique_ptr<Database> db;
    bool failing = false;  // said once until a commit works again
    std::unique_lock lock(_mutex);
    for (;;) {
        // Pending values are checked before _stop, so a save queued just before destruction is
        // still tried.
        if (!_pending) {
            if (_stop) break;
            _wake.wait(lock, [&] { return _pending || _stop; });
            continue;
        }
        StoreValues values = std::move(*_pending);
        _pending.reset();
        // Taken under the same lock as the values, so a Submit during the write gets a higher
        // number and still counts as unwritten.
        const std::uint64_t generation = _submitted;
        const bool stopping = _stop;
        lock.unlock();

        std::string error;
        if (!db) db = Database::Connect(_file, &error);
        bool ok = db && WriteStoreValues(*db, values);
        if (!ok && db) error = db->TakeLastError();
        std::optional<Message> say;
        if (ok && failing) say = Message{false, "KeyValueStore: saving to " + _file + " works again"};
        if (!ok && !failing)
            say = Message{true, "KeyValueStore: saving to " + _file + " failed" + (error.empty() ? "" : " (" + error + ")") +
                                    "; the values stay in memory and are saved again when possible"};
        failing = !ok;
        if (!ok) db.reset();  // a fresh connection next time

        lock.lock();
        if (say) _messages.push_back(std::move(*say));
        if (ok) {
            _written = generation;
            _committed = std::move(values);
            _lastFailed = false;
        } else {
            _lastFailed = true;
            if (!_pending) _pending = std::move(values);  // newer values win
            _done.notify_all();
            if (stopping) break;  // one last try at exit, then give up
            // A stop or a newer Submit cuts the one-second pause short.
            _wake.wait_for(lock, std::chrono::seconds(1), [&] { return _stop || _submitted != generation; });
            continue;
        }
        _done.notify_all();
    }
    _done.notify_all();
}

}  // namespace platform
