#include "platform/platform_registry.h"

#include "platform/core/transform.h"
#include "platform/render/render_registry.h"
#include "platform/scene/component_registry.h"

namespace platform {

void RegisterPlatform() {
    ComponentRegistry::Register<Transform>("Transform");
    RegisterRender();
}

}  // namespace platform
