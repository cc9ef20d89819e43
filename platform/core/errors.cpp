/*
 * Maps error kinds to printable names and sorts caught exceptions into kinds, so callers can keep
 * a kind beside the message text.
 */
#include "platform/core/errors.h"

namespace platform {

const char* ErrorKindName(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::None: return "";
        case ErrorKind::Other: return "Error";
        case ErrorKind::MissingReference: return "MissingReferenceError";
        case ErrorKind::NotImplemented: return "NotImplementedError";
        case ErrorKind::Assertion: return "AssertionError";
        case ErrorKind::ArgumentOutOfRange: return "ArgumentOutOfRangeError";
    }
    return "Error";
}

ErrorKind ErrorKindOf(const std::exception& error) {
    // An engine Error carries its own kind, so it is asked first; anything unmatched by both casts
    // becomes Other.
    if (auto* e = dynamic_cast<const Error*>(&error)) return e->Kind();
    if (dynamic_cast<const std::out_of_range*>(&error)) return ErrorKind::ArgumentOutOfRange;
    return ErrorKind::Other;
}

}  // namespace platform
