#pragma once
// ComponentRegistry: component classes by type name, for scene files, dumps
// and the operations that interface buttons may call. A unit registers its
// own classes beside them with a ComponentRegistrar, before main runs:
//
//   static const ComponentRegistrar<LevelController> registrar("LevelController", [](auto& type) {
//       type.Operation("NextLevel", &LevelController::NextLevel)
//           .Operation("LoadLevelIndex", &LevelController::LoadLevelIndex);  // one int argument
//   });
//
// Registering a class again under its name adds to it; a second class under
// a name already taken is refused (std::logic_error, or for a registrar an
// error App::Start reports before anything runs).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/core/component_class.h"

namespace platform {

struct ComponentType {
    std::string name;
    const std::type_info* cls = nullptr;
    uint32_t phases = 0;
    std::function<std::unique_ptr<Component>()> create;
    std::function<bool(const Component*)> isInstance;
    // Scene-callable operations; the argument is null when the button gives none.
    std::map<std::string, std::function<void(Component&, const nlohmann::json&)>> operations;
};

class ComponentRegistry {
public:
    template <class T>
    class Builder {
    public:
        explicit Builder(ComponentType& type) : _type(type) {}
        Builder& Operation(const std::string& name, void (T::*method)()) {
            _type.operations[name] = [method](Component& c, const nlohmann::json&) { (static_cast<T&>(c).*method)(); };
            return *this;
        }
        template <class A>
        Builder& Operation(const std::string& name, void (T::*method)(A)) {
            using Arg = std::decay_t<A>;
            _type.operations[name] = [method](Component& c, const nlohmann::json& arg) {
                (static_cast<T&>(c).*method)(arg.is_null() ? Arg{} : arg.get<Arg>());
            };
            return *this;
        }

    private:
        ComponentType& _type;
    };

    template <class T>
    static Builder<T> Register(const std::string& name) {
        ComponentType& type = Claim(name, typeid(T));
        static_assert(alignof(T) <= Component::kAlignment, "the component pool cannot align this type");
        type.phases = PhaseMaskOf<T>();
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            type.create = [] { return std::unique_ptr<Component>(new T()); };
        type.isInstance = [](const Component* c) { return ComponentCast<T>(c) != nullptr; };
        TypeIndex()[&typeid(T)] = &type;
        return Builder<T>(type);
    }

    static const ComponentType* Find(const std::string& name);
    static const ComponentType* FindFor(const Component& c);
    // Calls a scene-callable operation; false (and a log entry) when it does not exist.
    static bool Invoke(Component& target, const std::string& operation, const nlohmann::json& argument = nullptr);
    static const std::map<std::string, ComponentType>& All() { return Types(); }

    // Runs a registration made before main; a refusal is kept for StartupErrors.
    static void RegisterAtStartup(const std::function<void()>& registration) noexcept;
    // The refusals of registrations made before main, one per line; empty when none.
    static std::string StartupErrors();
    static void ClearStartupErrors();

private:
    static ComponentType& Claim(const std::string& name, const std::type_info& cls);
    static std::map<std::string, ComponentType>& Types();
    static std::map<const std::type_info*, const ComponentType*>& TypeIndex();
};

// Registers T under `name` from T's own unit, as a static object:
//   static const ComponentRegistrar<Door> door("Door");
//   static const ComponentRegistrar<Lamp> lamp("Lamp", [](auto& type) { type.Operation("Switch", &Lamp::Switch); });
template <class T>
class ComponentRegistrar {
public:
    explicit ComponentRegistrar(const char* name) {
        ComponentRegistry::RegisterAtStartup([name] { ComponentRegistry::Register<T>(name); });
    }
    template <class F>
    ComponentRegistrar(const char* name, F operations) {
        ComponentRegistry::RegisterAtStartup([name, &operations] {
            auto type = ComponentRegistry::Register<T>(name);
            operations(type);
        });
    }
};

// Builds a registered component by name; nullptr when the name is unknown.
std::unique_ptr<Component> CreateComponent(const std::string& typeName, uint32_t* phases);

}  // namespace platform
