#pragma once
// Readable, namespace-qualified type names ("Orvane.Core.OrvaneCore"), used to
// name the scene objects that standalone singletons create.
#include <string>
#include <typeinfo>

namespace Orvane::Core {

// The full name of a type, namespaces joined by dots.
std::string FullTypeName(const std::type_info& type);

template <class T>
std::string FullTypeName() {
    return FullTypeName(typeid(T));
}

}  // namespace Orvane::Core
