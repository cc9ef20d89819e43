/*
 * Keeps two tables of component classes: one by registered name, which holds the entries, and one
 * by C++ type, which points into them. Registration goes through Claim, which refuses a name held
 * by another class; refusals before main gather as text to be read later. Afterwards a name leads
 * to building a component, and a live component's type leads to its operations.
 */
#include "platform/scene/component_registry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>
#include <typeinfo>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace platform {

// Built on first use, so registrars in other units may run in whatever order before main. Map
// entries never move, which keeps the pointers in TypeIndex valid as more are added.
std::map<std::string, ComponentType>& ComponentRegistry::Types() {
    static std::map<std::string, ComponentType> types;
    return types;
}

std::map<const std::type_info*, const ComponentType*>& ComponentRegistry::TypeIndex() {
    static std::map<const std::type_info*, const ComponentType*> index;
    return index;
}

namespace {
std::string ClassName(const std::type_info& cls) {
    int status = 0;
    char* readable = abi::__cxa_demangle(cls.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : cls.name();
    std::free(readable);
    return name;
}
std::string& StartupErrorText() {
    static std::string text;
    return text;
}
}  // namespace

ComponentType& ComponentRegistry::Claim(const std::string& name, const std::type_info& cls) {
    auto& types = Types();
    auto it = types.find(name);
    // The same class passes and gets its existing entry back; the throw precedes any change, so
    // the first class keeps the name.
    if (it != types.end() && it->second.cls && *it->second.cls != cls)
        throw std::logic_error("Two component classes are registered as \"" + name + "\": " +
                               ClassName(*it->second.cls) + " and " + ClassName(cls) +
                               "; give one of them another name");
    ComponentType& type = types[name];
    type.name = name;
    type.cls = &cls;
    return type;
}

// An exception leaving a static initialiser would end the program before main, so the message is
// stored instead.
void ComponentRegistry::RegisterAtStartup(const std::function<void()>& registration) noexcept {
    try {
        registration();
    } catch (const std::exception& e) {
        StartupErrorText() += std::string(e.what()) + "\n";
    }
}

std::string ComponentRegistry::StartupErrors() { return StartupErrorText(); }

void ComponentRegistry::ClearStartupErrors() { StartupErrorText().clear(); }

const ComponentType* ComponentRegistry::Find(const std::string& name) {
    auto& t = Types();
    auto it = t.find(name);
    return it == t.end() ? nullptr : &it->second;
}

// Matches the exact dynamic type: a class derived from a registered one needs its own
// registration.
const ComponentType* ComponentRegistry::FindFor(const Component& c) {
    auto& index = TypeIndex();
    auto it = index.find(&typeid(c));
    return it == index.end() ? nullptr : it->second;
}

bool ComponentRegistry::Invoke(Component& target, const std::string& operation, const nlohmann::json& argument) {
    const ComponentType* type = FindFor(target);
    if (!type) {
        Log::Error("Cannot call " + operation + ": the component on " + target.GetGameObject().HierarchyPath() +
                   " is not registered");
        return false;
    }
    auto it = type->operations.find(operation);
    if (it == type->operations.end()) {
        Log::Error(type->name + " has no operation '" + operation + "' that the interface may call");
        return false;
    }
    try {
        it->second(target, argument);
    } catch (const std::exception& e) {
        Log::Exception(e, type->name + "." + operation);
    }
    // True means the operation exists, even if it threw: text passed for an int is logged and
    // still gives true.
    return true;
}

std::unique_ptr<Component> CreateComponent(const std::string& typeName, uint32_t* phases) {
    const ComponentType* type = ComponentRegistry::Find(typeName);
    // An abstract class, or one without a default constructor, has no create; phases then stays
    // unwritten.
    if (!type || !type->create) return nullptr;
    if (phases) *phases = type->phases;
    return type->create();
}

}  // namespace platform
