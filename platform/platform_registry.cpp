/*
 * Registers Transform with the component registry itself, then calls one registration function for
 * each subsystem in a fixed order, from rendering to the interface, so that start-up code needs
 * only a single call.
 */
#include "platform/platform_registry.h"

#include "platform/audio/audio_source.h"
#include "platform/core/transform.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_registry.h"
#include "platform/render/render_registry.h"
#include "platform/scene/component_registry.h"
#include "platform/services/device_registry.h"
#include "platform/services/services_registry.h"
#include "platform/ui/ui_registry.h"

namespace platform {

void RegisterPlatform() {
    ComponentRegistry::Register<Transform>("Transform");
    RegisterRender();
    RegisterPhysics();
    RegisterInput();
    RegisterAudio();
    RegisterDevice();
    RegisterServices();
    RegisterUi();
}

}  // namespace platform
