/*
 * Registers the raycaster example's two components, the caster and its target, under strings that
 * repeat their class names.
 */
#include "toolkit/examples/examples_registry.h"

#include "platform/scene/component_registry.h"
#include "toolkit/examples/raycaster_example.h"

namespace Orvane::Examples {

void RegisterToolkitExamples() {
    using platform::ComponentRegistry;
    ComponentRegistry::Register<RaycasterExample>("RaycasterExample");
    ComponentRegistry::Register<RaycasterExampleTarget>("RaycasterExampleTarget");
}

}  // namespace Orvane::Examples
