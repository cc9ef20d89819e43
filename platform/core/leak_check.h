#pragma once
// Under the address sanitizer, allocations made while an IgnoreLeaksInScope
// lives are not reported as leaks. For system libraries (the GL driver, SDL)
// whose one-time set-up keeps memory until the process ends, and whose
// frames the leak checker cannot name once the driver is unloaded.
#include "platform/core/sanitizers.h"

#if defined(QUELLIX_ASAN)
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {

// Under the address sanitizer: keeps the named shared libraries, when loaded,
// mapped until exit, so the leak report can name them (and its suppressions
// match them) instead of showing an unloaded, unknown module.
void KeepLoadedForLeakReports(const char* const* libraries, int count);

struct IgnoreLeaksInScope {
#if defined(QUELLIX_ASAN)
    IgnoreLeaksInScope() { __lsan_disable(); }
    ~IgnoreLeaksInScope() { __lsan_enable(); }
#endif
    IgnoreLeaksInScope(const IgnoreLeaksInScope&) = delete;
    IgnoreLeaksInScope& operator=(const IgnoreLeaksInScope&) = delete;
#if !defined(QUELLIX_ASAN)
    // Written out, so that a guard that does nothing here is not an unused variable.
    IgnoreLeaksInScope() {}
    ~IgnoreLeaksInScope() {}
#endif
};

}  // namespace platform
