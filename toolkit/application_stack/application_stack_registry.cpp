/*
 * Binds three component classes to the type names that scene files use. The work is done by the
 * constructors of namespace-scope objects during static initialization, so it needs no explicit
 * call.
 */
#include "platform/scene/component_registry.h"
#include "toolkit/application_stack/application_stack.h"
#include "toolkit/application_stack/application_state_driver.h"
#include "toolkit/application_stack/state_override_applier.h"

namespace Orvane::ApplicationStack {

namespace {
const platform::ComponentRegistrar<ApplicationStack> kApplicationStack("ApplicationStack");
const platform::ComponentRegistrar<StateOverrideApplier> kStateOverrideApplier("StateOverrideApplier");
const platform::ComponentRegistrar<ApplicationStateDriver> kApplicationStateDriver("ApplicationStateDriver");
}  // namespace

}  // namespace Orvane::ApplicationStack
