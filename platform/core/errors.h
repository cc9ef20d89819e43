#pragma once
// The engine's standard error kinds. Code raises them with a literal message;
// the log keeps kind and message apart, so a test or a tool can tell an
// assertion from a missing reference without parsing text.
#include <exception>
#include <stdexcept>
#include <string>

namespace platform {

enum class ErrorKind {
    None,                // not an error entry
    Other,               // any exception that is not one of ours
    MissingReference,    // a Ref used after its object went (or before it was set)
    NotImplemented,      // a value or branch the code does not handle
    Assertion,           // a precondition the caller broke
    ArgumentOutOfRange,  // an argument outside the values an operation takes
};

// "MissingReferenceError", "NotImplementedError", ... ("Error" for Other).
const char* ErrorKindName(ErrorKind kind);

class Error : public std::runtime_error {
public:
    Error(ErrorKind kind, const std::string& message) : std::runtime_error(message), _kind(kind) {}
    ErrorKind Kind() const { return _kind; }

private:
    ErrorKind _kind;
};

class MissingReferenceError : public Error {
public:
    explicit MissingReferenceError(const std::string& message) : Error(ErrorKind::MissingReference, message) {}
};
class NotImplementedError : public Error {
public:
    explicit NotImplementedError(const std::string& message) : Error(ErrorKind::NotImplemented, message) {}
};
class AssertionError : public Error {
public:
    explicit AssertionError(const std::string& message) : Error(ErrorKind::Assertion, message) {}
};
class ArgumentOutOfRangeError : public Error {
public:
    explicit ArgumentOutOfRangeError(const std::string& message) : Error(ErrorKind::ArgumentOutOfRange, message) {}
};

// The kind of any caught exception; std::out_of_range counts as out of range.
ErrorKind ErrorKindOf(const std::exception& error);

}  // namespace platform
