#include "platform/core/leak_check.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#endif

namespace platform {

void KeepLoadedForLeakReports(const char* const* libraries, int count) {
#if defined(__SANITIZE_ADDRESS__)
    for (int i = 0; i < count; ++i) dlopen(libraries[i], RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#else
    (void)libraries;
    (void)count;
#endif
}

}  // namespace platform
