/*
 * Ties the orchestrator type to its component name during static initialisation.
 */
#include "platform/scene/component_registry.h"
#include "toolkit/managed_behaviour/managed_behaviour_orchestrator.h"

namespace Orvane::ManagedBehaviour {

namespace {
// Constructed at namespace scope, so no function has to be called for it to take effect.
const platform::ComponentRegistrar<ManagedBehaviourOrchestrator> kManagedBehaviourOrchestrator("ManagedBehaviourOrchestrator");
}  // namespace

}  // namespace Orvane::ManagedBehaviour
