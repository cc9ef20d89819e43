#pragma once
// Integer preferences and progress ("LEVEL", "CAM_SHAKE", ...). Reads and
// writes go to memory. Save() hands a copy of every value to the save
// writer and returns at once (the frame never waits for the disk); the
// writer commits the latest copy in one transaction, so a kill at any
// moment leaves the old or the new values on disk. Save() emits
// "store_save" with the values asked for; once they are committed, the next
// Poll() emits "store_committed": from then on they survive a kill or a
// power cut.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/storage/save_writer.h"

namespace platform {

class Database;

class KeyValueStore {
public:
    // Reads the saved values from `db`, which must outlive the store. A value
    // that is not an integer in int range is logged and left out (its
    // default applies). A key_values that is not this store's own table
    // (another shape, a view, a trigger, index or constraint that could
    // refuse a write) is rebuilt with what could be read.
    explicit KeyValueStore(Database& db);
    ~KeyValueStore();  // waits (a few seconds at most) for the last save

    int GetInt(std::string_view key, int defaultValue = 0) const;  // default when absent
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();                                   // forgets every key (until Save, in memory)
    bool Save();                                        // queues all values; emits "store_save"
    bool SaveNow();                                     // writes on the calling thread (the old path)
    void Poll();                                        // each frame: reports finished commits
    bool Flush();                                       // waits until every save is committed
    const StoreValues& Values() const { return _values; }

private:
    void ReadValues();
    bool RepairTable();  // rebuilds key_values unless it is this store's own table

    Database& _db;
    StoreValues _values;
    std::unique_ptr<SaveWriter> _writer;  // null: saves go to _db on this thread
};

}  // namespace platform
