#pragma once
// SceneObjectExtensions: layer assignment down a hierarchy.
//
//   SceneObjectExtensions::SetLayerRecursively(*go, "Ignore Raycast");
#include <string_view>

namespace platform {
class GameObject;
}

namespace Orvane::Core::SceneObjectExtensions {

// Sets the layer of `go` and of every descendant, depth first. A layer outside
// 0..31, or a name no layer has, is an argument-out-of-range error and
// changes nothing.
void SetLayerRecursively(platform::GameObject& go, int layer);
void SetLayerRecursively(platform::GameObject& go, std::string_view layer);

}  // namespace Orvane::Core::SceneObjectExtensions
