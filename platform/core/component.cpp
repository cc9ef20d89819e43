#include "platform/core/component.h"

#include "platform/core/changes.h"
#include "platform/core/component_class.h"

#include "platform/core/component_pool.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/routine/scheduler.h"
#include "platform/scene/component_registry.h"

namespace platform {

// Its vtable, game object and transform, then slot and flags in one word.
static_assert(sizeof(Component) <= 3 * sizeof(void*) + 8,
              "a per-frame pass walks every component: keep cold state in its record");

Component::Component() { ComponentRecord::Prepare(Slot()); }

// A component freed with a scene that is torn down never reached the end of a
// destroy; it must still leave the world's lists.
Component::~Component() {
    Changes::Mark();
    World::Forget(*this);
    RoutineScheduler::StopAll(this);
}

void* Component::operator new(std::size_t size) { return ComponentPool::Allocate(size); }
void Component::operator delete(void* p, std::size_t size) { ComponentPool::Free(p, size); }

bool Component::IsActiveAndEnabled() const {
    return _enabled && !_destroying && _gameObject && _gameObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    Changes::Mark();
    if (!_gameObject->IsLive() || !_gameObject->ActiveInHierarchy()) return;
    if (enabled) World::Activate(*this);
    else World::Deactivate(*this);
}

const ComponentType* Component::Type() const {
    const ComponentClass* k = Class();
    return k ? k->registered : nullptr;
}

const char* Component::TypeName() const {
    ComponentClass* k = Class();
    if (k && !k->registered) k->registered = ComponentRegistry::FindFor(*this);
    const ComponentType* t = k ? k->registered : ComponentRegistry::FindFor(*this);
    return t ? t->name.c_str() : "";
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (_destroying || !_gameObject || !_gameObject->ActiveInHierarchy()) return {};  // an inactive owner cannot run one
    return RoutineScheduler::Start(this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) { RoutineScheduler::Stop(handle); }
void Component::StopAllRoutines() { RoutineScheduler::StopAll(this); }

}  // namespace platform
