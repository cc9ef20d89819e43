#pragma once
// Component: behaviour attached to a game object. The engine calls a
// life-cycle point only on classes that override it (see PhaseMaskOf).
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/component_record.h"
#include "platform/core/object.h"
#include "platform/routine/routine.h"

namespace platform {

class GameObject;
class Transform;
class FieldVisitor;
class Collider;       // defined by platform/physics
struct Contact;       // defined by platform/physics
struct ComponentType; // defined by platform/scene/component_registry.h
struct ComponentClass; // platform/core/component_class.h

namespace component_class_detail {
// Class records by the number a component keeps (0: not attached yet).
inline ComponentClass* g_unattached[1] = {nullptr};
inline ComponentClass** g_classes = g_unattached;
}  // namespace component_class_detail

enum Phase : uint32_t {
    kPhaseAwake = 1u << 0,
    kPhaseOnEnable = 1u << 1,
    kPhaseStart = 1u << 2,
    kPhaseUpdate = 1u << 3,
    kPhaseLateUpdate = 1u << 4,
    kPhaseFixedUpdate = 1u << 5,
    kPhaseContactBegin = 1u << 6,
    kPhaseTriggerEnter = 1u << 7,
    kPhaseOnDisable = 1u << 8,
    kPhaseOnDestroy = 1u << 9,
};

// The object holds only what a per-frame pass reads (its vtable, its game
// object and transform, its flags and class number: 32 bytes before its own
// fields); the rest is in its ComponentRecord.
class Component : public Object {
public:
    Component();
    ~Component() override;
    Component(const Component&) = delete;  // copies go through Instantiate
    Component& operator=(const Component&) = delete;
    // Components of one class are kept together in memory (see ComponentPool),
    // 8-byte aligned; AddComponent and the registry refuse a type that needs more.
    static constexpr std::size_t kAlignment = 8;
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

    GameObject& GetGameObject() const { return *_gameObject; }
    // Kept on the component: physics and rendering ask for it for every object, every frame.
    Transform& GetTransform() const { return *_transform; }
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Type name as registered, or "" for unregistered classes.
    const char* TypeName() const;
    const ComponentType* Type() const;
    uint32_t Phases() const { return Record().phases; }
    // Its class's record (set when attached), which type lookups use: by a
    // number in the object, one load fewer than through its ComponentRecord.
    ComponentClass* Class() const { return component_class_detail::g_classes[_class]; }

    // Life-cycle points.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnContactBegin(const Contact&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Routines owned by this component; they end when it is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Declares the fields that scene files set and dumps show.
    virtual void VisitFields(FieldVisitor&) {}
    // Adds run-time state (velocities, screen rectangles…) to this component's dump entry.
    virtual void DumpState(nlohmann::json&) const {}

private:
    friend class GameObject;
    friend class World;
    friend class RoutineScheduler;
    ComponentRecord& Record() const { return ComponentRecord::Of(Slot()); }

    // Bits in the word Object leaves free after its slot.
    bool _enabled : 1 = true;
    bool _awoken : 1 = false;
    bool _started : 1 = false;
    bool _enabledCalled : 1 = false;  // OnEnable ran and OnDisable has not
    bool _removing : 1 = false;       // leaves its object at the end of this frame
    uint16_t _class = 0;              // its ComponentClass's number, in the same word
    GameObject* _gameObject = nullptr;
    Transform* _transform = nullptr;  // its object's, which stays for the object's life
};

// Which life-cycle points T overrides: a member named in Component has the
// type `R (Component::*)(…)` unless some class on the way down redeclares it.
template <class T>
constexpr uint32_t PhaseMaskOf() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Awake), decltype(&Component::Awake)>) m |= kPhaseAwake;
    if constexpr (!std::is_same_v<decltype(&T::OnEnable), decltype(&Component::OnEnable)>) m |= kPhaseOnEnable;
    if constexpr (!std::is_same_v<decltype(&T::Start), decltype(&Component::Start)>) m |= kPhaseStart;
    if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>) m |= kPhaseUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>) m |= kPhaseLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>) m |= kPhaseFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnContactBegin), decltype(&Component::OnContactBegin)>) m |= kPhaseContactBegin;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), decltype(&Component::OnTriggerEnter)>) m |= kPhaseTriggerEnter;
    if constexpr (!std::is_same_v<decltype(&T::OnDisable), decltype(&Component::OnDisable)>) m |= kPhaseOnDisable;
    if constexpr (!std::is_same_v<decltype(&T::OnDestroy), decltype(&Component::OnDestroy)>) m |= kPhaseOnDestroy;
    return m;
}

}  // namespace platform
