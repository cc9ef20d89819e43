#include "platform/storage/key_value_store.h"

#include "platform/core/event_stream.h"
#include "platform/core/log.h"
#include "platform/storage/database.h"

namespace platform {

KeyValueStore::KeyValueStore(Database& db) : _db(db) {
    if (!_db.Exec("CREATE TABLE IF NOT EXISTS key_values "
                  "(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)")) {
        Log::Error("KeyValueStore: cannot create its table; starting with defaults");
        return;
    }
    Statement read = _db.Prepare("SELECT key, value FROM key_values");
    while (read.Step()) _values[read.Text(0)] = static_cast<int>(read.Int(1));
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = _values.find(key);
    return it == _values.end() ? defaultValue : it->second;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    auto it = _values.find(key);
    if (it == _values.end()) _values.emplace(std::string(key), value);
    else it->second = value;
}

bool KeyValueStore::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

void KeyValueStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it != _values.end()) _values.erase(it);
}

void KeyValueStore::DeleteAll() { _values.clear(); }

bool KeyValueStore::Save() {
    // The table is rewritten whole: it holds a handful of keys, and one
    // transaction makes the change all-or-nothing.
    bool ok = _db.Begin();
    if (ok) ok = _db.Exec("DELETE FROM key_values");
    if (ok) {
        Statement insert = _db.Prepare("INSERT INTO key_values (key, value) VALUES (?, ?)");
        for (auto& [key, value] : _values) {
            if (!(ok = insert.Bind(0, key).Bind(1, value).Run())) break;
            insert.Reset();
        }
    }
    if (ok) ok = _db.Commit();
    if (!ok) {
        _db.Rollback();
        Log::Error("KeyValueStore: saving to " + _db.Path() + " failed; the values stay in memory");
        return false;
    }
    nlohmann::json values = nlohmann::json::object();
    for (auto& [key, value] : _values) values[key] = value;
    EventStream::Emit("store_save", {{"values", values}});
    return true;
}

}  // namespace platform
