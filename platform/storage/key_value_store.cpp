/*
 * Keeps integer settings in a map and carries them to and from the SQLite table key_values.
 * Construction checks the table, rebuilds it if it is not this store's own, reads the rows and,
 * where allowed, starts a writer thread. After that, reads and changes touch only the map; Save
 * hands a copy to the writer or, with none, writes through _db. Poll must be called regularly,
 * since it turns the writer's results into log lines and events.
 */
#include "platform/storage/key_value_store.h"

#include <limits>

#include "platform/core/event_stream.h"
#include "platform/core/log.h"
#include "platform/storage/database.h"

namespace platform {
namespace {

// Keep in step with kTableSql, the same text without IF NOT EXISTS, which SQLite leaves out of its
// stored schema. If only one changed, each writable start would rebuild the store's own table.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS key_values (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";

// Starting from object() makes an empty store come out as {} rather than null.
nlohmann::json ToJson(const StoreValues& values) {
    nlohmann::json out = nlohmann::json::object();
    for (auto& [key, value] : values) out[key] = value;
    return out;
}

// Called only for rows ReadValues rejects, so Integer here means one outside int range.
const char* TypeName(Statement::Type type) {
    switch (type) {
        case Statement::Type::Integer: return "an integer out of range";
        case Statement::Type::Float: return "a fraction";
        case Statement::Type::Text: return "text";
        case Statement::Type::Blob: return "binary data";
        case Statement::Type::Null: return "null";
    }
    return "?";
}

// The table exactly as kCreateTable makes it, as SQLite keeps its text.
constexpr const char* kTableSql =
    "CREATE TABLE key_values (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";

// What stands under the name key_values. Anything but this store's own table,
// alone, may refuse the writes: a view, a trigger, an index, a constraint.
struct TableState {
    bool present = false;
    bool view = false;
    std::string problem;  // "" when the table is this store's own
};

// Judges the table by its stored text; the column list only picks the more exact problem message.
// A table made as KEY_VALUES is found too, but its text differs, so it is not the store's own.
TableState InspectTable(Database& db) {
    TableState state;
    bool own = false, attached = false;
    {
        // Triggers and indexes carry their table's name in tbl_name, so one query finds them too.
        // The index SQLite makes itself for the primary key has no sql text and must be skipped,
        // or a healthy table would look altered.
        Statement schema = db.Prepare(
            "SELECT type, sql FROM sqlite_master WHERE tbl_name = 'key_values' COLLATE NOCASE AND sql IS NOT NULL");
        while (schema.Step()) {
            const std::string type = schema.Text(0);
            if (type == "table" || type == "view") {
                state.present = true;
                state.view = type == "view";
                own = type == "table" && schema.Text(1) == kTableSql;
            } else {
                attached = true;
            }
        }
    }
    if (!state.present) return state;
    Statement info = db.Prepare("PRAGMA table_info(key_values)");
    int columns = 0;
    bool key = false, value = false;
    while (info.Step()) {
        ++columns;
        // In table_info, column 1 is the name and column 5 the place in the primary key, counted
        // from 1.
        if (info.Text(1) == "key" && info.Int(5) == 1) key = true;
        if (info.Text(1) == "value") value = true;
    }
    if (state.view) state.problem = "is a view and cannot be written as it is";
    else if (columns != 2 || !key || !value) state.problem = "has the wrong shape";
    else if (attached) state.problem = "carries a trigger or an index of its own and cannot be written as it is";
    else if (!own) state.problem = "is not the table this store makes (a constraint of its own?) and cannot be written as it is";
    return state;
}

}  // namespace

KeyValueStore::KeyValueStore(Database& db) : _db(db) {
    // A read-only database skips repair and creation, as both need a write; its rows are still
    // read below.
    const bool writable = _db.GetHealth() != Database::Health::ReadOnly;
    // Leaving here keeps the map empty and _writer null, so a later Save goes through SaveNow.
    if (writable && !RepairTable()) {
        Log::Error("KeyValueStore: cannot repair its table in " + _db.Path() + "; starting with defaults");
        return;
    }
    if (writable && !_db.Exec(kCreateTable)) {
        Log::Error("KeyValueStore: cannot create its table; starting with defaults");
        return;
    }
    ReadValues();
    // A file whose values were read gets them back; one that could not be
    // read at all is never written over from memory this session.
    const Database::Health health = _db.GetHealth();
    if (!_db.File().empty() && health != Database::Health::Memory) _writer = std::make_unique<SaveWriter>(_db.File());
    if (health == Database::Health::Memory && !_db.File().empty())
        Log::Warning("KeyValueStore: " + _db.File() + " could not be read; progress is not saved this session");
}

KeyValueStore::~KeyValueStore() {
    if (_writer) Flush();
}

void KeyValueStore::ReadValues() {
    Statement read = _db.Prepare("SELECT key, value FROM key_values");
    while (read.Step()) {
        std::string key = read.Text(0);
        // The type is taken before Int and Text because SQLite does not guarantee it after a
        // conversion. With a 32-bit int, 2147483647 is kept and 2147483648 is left out.
        Statement::Type type = read.ColumnType(1);
        std::int64_t value = read.Int(1);
        if (type != Statement::Type::Integer || value < std::numeric_limits<int>::min() ||
            value > std::numeric_limits<int>::max()) {
            Log::Warning("KeyValueStore: \"" + key + "\" holds " + TypeName(type) + " (\"" + read.Text(1) +
                         "\"), not a whole number; its default is used");
            continue;
        }
        _values[key] = static_cast<int>(value);
    }
}

// Reads the usable rows first, then drops and recreates in one transaction, so a failure leaves
// the old table in place. Rows sharing a key collapse into the last one read, so the inserts
// cannot collide.
bool KeyValueStore::RepairTable() {
    const TableState state = InspectTable(_db);
    if (state.problem.empty()) return true;
    Log::Warning("KeyValueStore: key_values in " + _db.Path() + " " + state.problem +
                 "; rebuilding it with the values that can be read");
    // Whatever the shape, the columns named key and value may still be there.
    StoreValues kept;
    {
        Statement read = _db.Prepare("SELECT key, value FROM key_values");
        while (read.Step())
            if (read.ColumnType(0) == Statement::Type::Text && read.ColumnType(1) == Statement::Type::Integer &&
                read.Int(1) >= std::numeric_limits<int>::min() && read.Int(1) <= std::numeric_limits<int>::max())
                kept[read.Text(0)] = static_cast<int>(read.Int(1));
    }
    // Dropping the table takes its triggers and indexes with it.
    return _db.Transaction([&] {
        if (!_db.Exec(state.view ? "DROP VIEW key_values" : "DROP TABLE key_values") || !_db.Exec(kCreateTable))
            return false;
        Statement insert = _db.Prepare("INSERT INTO key_values (key, value) VALUES (?, ?)");
        for (auto& [key, value] : kept) {
            if (!insert.Bind(0, key).Bind(1, value).Run()) return false;
            insert.Reset();
        }
        return true;
    });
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

// A missing key is ignored. The row on disk goes with the next save, which replaces the whole
// table.
void KeyValueStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it != _values.end()) _values.erase(it);
}

void KeyValueStore::DeleteAll() { _values.clear(); }

// With a writer, true means queued, not committed; a later failure shows only through Poll or
// Flush.
bool KeyValueStore::Save() {
    if (!_writer) return SaveNow();
    _writer->Submit(_values);
    EventStream::Emit("store_save", {{"values", ToJson(_values)}});
    return true;
}

// Emits store_save only after the commit, unlike the queued path, and no store_committed follows
// for this write.
bool KeyValueStore::SaveNow() {
    if (!WriteStoreValues(_db, _values)) {
        Log::Error("KeyValueStore: saving to " + _db.Path() + " failed; the values stay in memory");
        return false;
    }
    EventStream::Emit("store_save", {{"values", ToJson(_values)}});
    return true;
}

void KeyValueStore::Poll() {
    if (!_writer) return;
    for (auto& m : _writer->TakeMessages()) {
        if (m.error) Log::Error(m.text);
        else Log::Info(m.text);
    }
    // Commits finished between two polls merge into one event with the newest values.
    if (auto committed = _writer->TakeCommitted())
        EventStream::Emit("store_committed", {{"values", ToJson(*committed)}});
}

// Polls after the wait, so the awaited commit's log lines and event are out before this returns.
bool KeyValueStore::Flush() {
    bool ok = !_writer || _writer->Flush();
    Poll();
    return ok;
}

}  // namespace platform
