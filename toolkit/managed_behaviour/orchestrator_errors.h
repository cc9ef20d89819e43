#pragma once
// The platform's error kinds, until the engine layer provides them.
#if __has_include("platform/core/errors.h")
#include "platform/core/errors.h"
#else
#include <stdexcept>
namespace platform {
struct NotImplementedError : std::logic_error {
    using std::logic_error::logic_error;
};
}  // namespace platform
#endif
