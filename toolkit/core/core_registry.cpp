/*
 * Binds the toolkit's core components to their type names through static registrar objects, built
 * during static initialization. The registered string carries no namespace and is independent of
 * the C++ class name, so a class can be renamed without touching it.
 */
#include "platform/scene/component_registry.h"
#include "toolkit/core/dont_destroy_on_load.h"
#include "toolkit/core/events/event_handler.h"
#include "toolkit/core/fade/fade_manager.h"
#include "toolkit/core/orvane_core.h"
#include "toolkit/core/singleton_safeguard.h"

namespace Orvane::Core {

namespace {
const platform::ComponentRegistrar<Miscs::DontDestroyOnLoad> kDontDestroyOnLoad("DontDestroyOnLoad");
const platform::ComponentRegistrar<OrvaneCore> kOrvaneCore("OrvaneCore");
const platform::ComponentRegistrar<EventHandler> kEventHandler("EventHandler");
const platform::ComponentRegistrar<FadeManager> kFadeManager("FadeManager");
const platform::ComponentRegistrar<SingletonSafeguard> kSingletonSafeguard("SingletonSafeguard");
}  // namespace

}  // namespace Orvane::Core
