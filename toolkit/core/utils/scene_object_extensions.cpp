/*
 * Assigns one layer to a whole object tree. Both public overloads check their input before
 * SetLayerDown makes its first change, so a rejected call leaves the tree as it was.
 */
#include "toolkit/core/utils/scene_object_extensions.h"

#include <string>

#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"

namespace Orvane::Core::SceneObjectExtensions {

namespace {
// Parent first, then each child's subtree; recursion depth equals the depth of the hierarchy.
void SetLayerDown(platform::GameObject& go, int layer) {
    go.SetLayer(layer);
    for (platform::Transform* child : go.GetTransform().Children()) SetLayerDown(child->GetGameObject(), layer);
}
}  // namespace

void SetLayerRecursively(platform::GameObject& go, int layer) {
    // The object would clamp it silently onto another layer.
    if (layer < 0 || layer >= platform::kLayerCount)
        throw platform::ArgumentOutOfRangeError("SetLayerRecursively: layer " + std::to_string(layer) + " is not between 0 and 31");
    SetLayerDown(go, layer);
}

void SetLayerRecursively(platform::GameObject& go, std::string_view layer) {
    const int number = platform::Physics::NameToLayer(layer);
    // A negative number is how the lookup reports an unknown name, and it must not reach
    // SetLayerDown.
    if (number < 0) throw platform::ArgumentOutOfRangeError("SetLayerRecursively: no layer is named \"" + std::string(layer) + "\"");
    SetLayerDown(go, number);
}

}  // namespace Orvane::Core::SceneObjectExtensions
