#pragma once
// The platform log: every entry goes to standard error and to an in-memory
// buffer that tests can read.
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/errors.h"

namespace platform {

enum class LogLevel { Info, Warning, Error, Exception };

struct LogEntry {
    LogLevel level;
    std::string message;  // where it happened and the error's message
    // Exception entries: the error's kind and its own message, as raised.
    ErrorKind errorKind = ErrorKind::None;
    std::string errorMessage;
};

class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    // An error that escaped a life-cycle point, a Routine step or a callback.
    static void Exception(const std::exception& error, std::string_view where = {});
    static void Exception(std::string_view message);

    static const std::vector<LogEntry>& Entries();
    static void Clear();
    // True when any entry's message contains `text`.
    static bool Contains(std::string_view text);
    static void SetEchoToStderr(bool echo);
    static void SetQuiet(bool quiet);  // only warnings and worse reach stderr
};

}  // namespace platform
