#include "toolkit/examples/core_examples_registry.h"

#include "platform/scene/component_registry.h"
#include "toolkit/examples/event_bus_example.h"
#include "toolkit/examples/pool_example.h"

namespace Orvane::Core::Examples {

void RegisterCoreExamples() {
    using platform::ComponentRegistry;
    ComponentRegistry::Register<PooledCrate>("PooledCrate");
    ComponentRegistry::Register<PoolExample>("PoolExample");
    ComponentRegistry::Register<EventBusBroadcaster>("EventBusBroadcaster");
    ComponentRegistry::Register<EventBusListener>("EventBusListener");
}

}  // namespace Orvane::Core::Examples
