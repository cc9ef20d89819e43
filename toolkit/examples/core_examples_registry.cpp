/*
 * Hands nine component classes to the component registry, each under a string that repeats its
 * class name. Examples made of two cooperating components, such as the broadcaster and listener or
 * the raycaster and its target, register both halves.
 */
#include "toolkit/examples/core_examples_registry.h"

#include "platform/scene/component_registry.h"
#include "toolkit/examples/event_bus_example.h"
#include "toolkit/examples/fade_example.h"
#include "toolkit/examples/invoke_example.h"
#include "toolkit/examples/pool_example.h"
#include "toolkit/examples/raycaster_example.h"
#include "toolkit/examples/smart_toggle_example.h"

namespace Orvane::Core::Examples {

void RegisterCoreExamples() {
    using platform::ComponentRegistry;
    // The name is a plain string, apart from the type argument, so renaming a class does not
    // change the registered name.
    ComponentRegistry::Register<PooledCrate>("PooledCrate");
    ComponentRegistry::Register<PoolExample>("PoolExample");
    ComponentRegistry::Register<SmartToggleExample>("SmartToggleExample");
    ComponentRegistry::Register<EventBusBroadcaster>("EventBusBroadcaster");
    ComponentRegistry::Register<EventBusListener>("EventBusListener");
    ComponentRegistry::Register<InvokeExample>("InvokeExample");
    ComponentRegistry::Register<RaycasterExample>("RaycasterExample");
    ComponentRegistry::Register<RaycasterExampleTarget>("RaycasterExampleTarget");
    ComponentRegistry::Register<FadeExample>("FadeExample");
}

}  // namespace Orvane::Core::Examples
