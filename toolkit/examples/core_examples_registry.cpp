/*
 * Gives the example components the string names they are registered under, one static constant per
 * type. No registrar here passes an operations callback, so none of them publishes operations.
 */
#include "platform/scene/component_registry.h"
#include "toolkit/examples/event_bus_example.h"
#include "toolkit/examples/fade_example.h"
#include "toolkit/examples/invoke_example.h"
#include "toolkit/examples/pool_example.h"
#include "toolkit/examples/raycaster_example.h"
#include "toolkit/examples/smart_toggle_example.h"

namespace Orvane::Core::Examples {

namespace {
// PooledCrate declares no VisitFields of its own; the spawn interval and the lifetime are fields
// of PoolExample, its spawner.
const platform::ComponentRegistrar<PooledCrate> kPooledCrate("PooledCrate");
const platform::ComponentRegistrar<PoolExample> kPoolExample("PoolExample");
const platform::ComponentRegistrar<SmartToggleExample> kSmartToggleExample("SmartToggleExample");
const platform::ComponentRegistrar<EventBusBroadcaster> kEventBusBroadcaster("EventBusBroadcaster");
const platform::ComponentRegistrar<EventBusListener> kEventBusListener("EventBusListener");
const platform::ComponentRegistrar<InvokeExample> kInvokeExample("InvokeExample");
const platform::ComponentRegistrar<RaycasterExample> kRaycasterExample("RaycasterExample");
const platform::ComponentRegistrar<RaycasterExampleTarget> kRaycasterExampleTarget("RaycasterExampleTarget");
// FadeExample declares no fields either: its timings are fixed in Script().
const platform::ComponentRegistrar<FadeExample> kFadeExample("FadeExample");
}  // namespace

}  // namespace Orvane::Core::Examples
