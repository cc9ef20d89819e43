#pragma once
// Copies of objects at run time. A copy holds the whole hierarchy under the
// original, each component with its declared fields; a reference that points
// into the copied tree (an object or a component) points to its copy in the
// copy, any other reference stays. The copy goes under `parent` (in its scene)
// or to the root of the active scene, and becomes live at once: Awake and
// OnEnable run in hierarchy order before Instantiate returns.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <type_traits>

#include "platform/core/game_object.h"

namespace platform {

// With a parent the copy keeps the original's local pose under it; without
// one it takes the original's world pose. The root is named "Name(Clone)".
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
// A copy of a prefab file (one root object, overrides applied as in scenes);
// nullptr, with the file's fault in the log, when it cannot be built.
GameObject* Instantiate(const std::string& prefabPath, Transform* parent = nullptr);

namespace detail {
Component* InstantiateComponent(Component* original, Transform* parent);
}

// Copies the object that carries `original` and returns the copy's counterpart.
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(T* original, Transform* parent = nullptr) {
    return static_cast<T*>(detail::InstantiateComponent(original, parent));
}

}  // namespace platform
