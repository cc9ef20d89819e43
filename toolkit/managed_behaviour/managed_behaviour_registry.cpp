/*
 * Puts the orchestrator's type in the component registry under its class name, so that it can be
 * looked up by string.
 */
#include "toolkit/managed_behaviour/managed_behaviour_registry.h"

#include "platform/scene/component_registry.h"
#include "toolkit/managed_behaviour/managed_behaviour_orchestrator.h"

namespace Orvane::ManagedBehaviour {

void RegisterManagedBehaviour() {
    platform::ComponentRegistry::Register<ManagedBehaviourOrchestrator>("ManagedBehaviourOrchestrator");
}

}  // namespace Orvane::ManagedBehaviour
