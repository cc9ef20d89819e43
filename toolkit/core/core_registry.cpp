/*
 * Ties each core component class to a text name in the component registry, then lets the core
 * examples register theirs.
 */
#include "toolkit/core/core_registry.h"

#include "platform/scene/component_registry.h"
#include "toolkit/core/dont_destroy_on_load.h"
#include "toolkit/core/events/event_handler.h"
#include "toolkit/core/fade/fade_manager.h"
#include "toolkit/core/orvane_core.h"
#include "toolkit/core/singleton_safeguard.h"
#include "toolkit/examples/core_examples_registry.h"

namespace Orvane::Core {

void RegisterOrvaneCore() {
    using platform::ComponentRegistry;
    // The text is separate from the C++ name and leaves out the Miscs namespace; renaming the
    // class does not change it, and data that uses the text depends on it.
    ComponentRegistry::Register<Miscs::DontDestroyOnLoad>("DontDestroyOnLoad");
    ComponentRegistry::Register<OrvaneCore>("OrvaneCore");
    ComponentRegistry::Register<EventHandler>("EventHandler");
    ComponentRegistry::Register<FadeManager>("FadeManager");
    ComponentRegistry::Register<SingletonSafeguard>("SingletonSafeguard");
    Examples::RegisterCoreExamples();
}

}  // namespace Orvane::Core
