#pragma once
// Integer preferences and progress ("LEVEL", "CAM_SHAKE", ...). Reads and
// writes go to memory; Save() commits everything in one transaction, so a
// kill at any moment leaves the old or the new values on disk.
#include <map>
#include <string>
#include <string_view>

namespace platform {

class Database;

class KeyValueStore {
public:
    // Reads the saved values from `db`, which must outlive the store.
    explicit KeyValueStore(Database& db);

    int GetInt(std::string_view key, int defaultValue = 0) const;  // default when absent
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();                                   // forgets every key (until Save, in memory)
    bool Save();                                        // writes all values; emits "store_save"
    const std::map<std::string, int, std::less<>>& Values() const { return _values; }

private:
    Database& _db;
    std::map<std::string, int, std::less<>> _values;
};

}  // namespace platform
