#pragma once
// The game's one SQLite file (progress, preferences, analytics queue,
// notification schedule). SQLite stays behind this header.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class Database;

// A prepared statement; it must not outlive its Database. Columns and
// parameters count from 0.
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

    // Opens or creates `file`. A file that cannot be opened, is not a
    // database or fails its integrity check is moved aside as
    // `<file>.broken-<time>` (logged) and a fresh one is created; if even
    // that fails the game runs on a memory-only database. Never null.
    static std::unique_ptr<Database> Open(const std::string& file,
                                          std::chrono::system_clock::time_point now =
                                              std::chrono::system_clock::now());
    static std::unique_ptr<Database> OpenInMemory();

    bool Exec(std::string_view sql);              // runs one or more statements; logs errors
    Statement Prepare(std::string_view sql);      // logs errors; check Statement::Ok()
    bool Begin();                                 // BEGIN IMMEDIATE
    bool Commit();
    void Rollback();

    const std::string& Path() const { return _path; }            // ":memory:" when in memory
    const std::string& MovedAside() const { return _movedAside; } // where a broken file went, or ""
    bool QuickCheck();                            // PRAGMA quick_check says "ok"

    struct Impl;  // the SQLite connection, opaque here

private:
    explicit Database(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
    std::string _path;
    std::string _movedAside;
};

}  // namespace platform
