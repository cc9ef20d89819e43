/*
 * Makes the stack, the override applier and the state driver known to the component registry by
 * name, so it has to run before a scene that uses those type names is loaded.
 */
#include "toolkit/application_stack/application_stack_registry.h"

#include "platform/scene/component_registry.h"
#include "toolkit/application_stack/application_stack.h"
#include "toolkit/application_stack/application_state_driver.h"
#include "toolkit/application_stack/state_override_applier.h"

namespace Orvane::ApplicationStack {

void RegisterApplicationStack() {
    using platform::ComponentRegistry;
    ComponentRegistry::Register<ApplicationStack>("ApplicationStack");
    ComponentRegistry::Register<StateOverrideApplier>("StateOverrideApplier");
    ComponentRegistry::Register<ApplicationStateDriver>("ApplicationStateDriver");
}

}  // namespace Orvane::ApplicationStack
