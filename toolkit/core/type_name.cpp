/*
 * Turns a type_info into a dotted name, demangling it first where the compiler's ABI offers that.
 */
#include "toolkit/core/type_name.h"

#include <cstdlib>
#include <memory>

#if defined(__GNUG__) || defined(__clang__)
#include <cxxabi.h>
#endif

namespace Orvane::Core {

std::string FullTypeName(const std::type_info& type) {
    std::string name = type.name();
#if defined(__GNUG__) || defined(__clang__)
    int status = 0;
    // __cxa_demangle allocates the result with malloc, hence free as the deleter. If it fails, the
    // raw type.name() is kept.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    if (status == 0 && demangled) name = demangled.get();
#endif
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        // Both colons are consumed, so "A::B" becomes "A.B"; a single colon is copied.
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}

}  // namespace Orvane::Core
