/*
 * Pins named libraries in memory under the address sanitizer; other builds do nothing.
 */
#include "platform/core/leak_check.h"

#include "platform/core/sanitizers.h"

#if defined(QUELLIX_ASAN)
#include <dlfcn.h>
#endif

namespace platform {

void KeepLoadedForLeakReports(const char* const* libraries, int count) {
#if defined(QUELLIX_ASAN)
    // RTLD_NOLOAD leaves out libraries not yet loaded; RTLD_NODELETE keeps the others mapped.
    for (int i = 0; i < count; ++i) dlopen(libraries[i], RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#else
    (void)libraries;
    (void)count;
#endif
}

}  // namespace platform
