#pragma once
// The game's one SQLite file (progress, preferences, analytics queue,
// notification schedule). SQLite stays behind this header.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class Database;

// A prepared statement; it must not outlive its Database. Columns and
// parameters count from 0. A statement stepped to a row keeps reading until
// it is reset, run to its end or destroyed; a write on the same connection
// is refused meanwhile (logged), since its snapshot could not be upgraded
// and it would fail at once while the other connection commits.
class Statement {
public:
    Statement();
    ~Statement();
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;

    bool Ok() const;                                   // false when it failed to prepare
    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, int value) { return Bind(index, static_cast<std::int64_t>(value)); }
    Statement& Bind(int index, double value);
    Statement& Bind(int index, std::string_view text);
    bool Step();                                       // true while a row is available
    bool Run();                                        // steps to the end; false on error
    void Reset();                                      // ready to bind and run again
    enum class Type { Integer, Float, Text, Blob, Null };
    Type ColumnType(int column) const;
    std::int64_t Int(int column) const;
    double Double(int column) const;
    std::string Text(int column) const;

private:
    friend class Database;
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

class Database {
public:
    ~Database();

    // Opens or creates `file`. Only a file that is really broken (not a
    // database, malformed, failing its integrity check, a folder in its
    // place) is moved aside as `<file>.broken-<time>` (logged) and replaced
    // by a fresh one. A healthy file that cannot be written now (full disk,
    // read-only, I/O error, locked) is kept: it is opened read-only if it
    // can be read, else the game runs on a memory-only database; either way
    // Health() says so and the message is logged once. Never null.
    static std::unique_ptr<Database> Open(const std::string& file,
                                          std::chrono::system_clock::time_point now =
                                              std::chrono::system_clock::now());
    static std::unique_ptr<Database> OpenInMemory();
    // A further read-write connection to a file Open has checked (the save
    // writer's own); null with `error` set when it cannot be had now.
    // It logs nothing (it runs off the main thread): see TakeLastError().
    static std::unique_ptr<Database> Connect(const std::string& file, std::string* error = nullptr);
    std::string TakeLastError();  // a Connect()ed database's last error, then ""

    enum class Health {
        Ok,        // the file, read and written
        ReadOnly,  // the file's contents were read; it cannot be written now
        Memory,    // nothing could be read; memory only
    };
    Health GetHealth() const { return _health; }
    // The file behind this database even when it could not be opened for
    // writing; "" for a database made in memory on purpose.
    const std::string& File() const { return _file; }

    bool Exec(std::string_view sql);              // runs one or more statements; logs errors
    Statement Prepare(std::string_view sql);      // logs errors; check Statement::Ok()
    bool Begin();                                 // BEGIN IMMEDIATE
    bool Commit();
    void Rollback();
    // Runs `body` in one BEGIN IMMEDIATE transaction: the write lock is taken
    // (waiting out the other connection) before anything is read, so no
    // statement inside can meet a busy database half-way. Commits when `body`
    // returns true, else rolls back; false when anything failed.
    bool Transaction(const std::function<bool()>& body);
    std::int64_t LastInsertId() const;

    const std::string& Path() const { return _path; }            // ":memory:" when in memory
    const std::string& MovedAside() const { return _movedAside; } // where a broken file went, or ""
    bool QuickCheck();                            // PRAGMA quick_check says "ok"

    struct Impl;  // the SQLite connection, opaque here

private:
    explicit Database(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
    std::string _path;
    std::string _file;
    std::string _movedAside;
    Health _health = Health::Ok;
};

}  // namespace platform
