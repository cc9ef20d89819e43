#pragma once
// InstantiationUtils: run-time copies and deferred destruction.
//
//   GameObject* copy = InstantiationUtils::Instantiate(template_, &list);     // a scene object
//   Enemy* enemy = InstantiationUtils::Instantiate(enemyPrefab, &spawnRoot);  // the copy's Enemy
//   InstantiationUtils::Destroy(enemy->GetGameObject());
//
// A copy holds the whole hierarchy with its fields; references inside the
// copied tree point into the copy. It goes under `parent` (the active scene's
// root when null) and is live, Awake and OnEnable done, when it is returned.
#include <string>
#include <type_traits>

#include "platform/core/game_object.h"
#include "platform/scene/instantiate.h"

namespace Orvane::Core::InstantiationUtils {

// A copy of a scene object, or of the object that carries a component (the
// copy's component of that type is returned).
template <class T>
    requires std::is_same_v<T, platform::GameObject> || std::is_base_of_v<platform::Component, T>
T* Instantiate(T* original, platform::Transform* parent) {
    if constexpr (std::is_same_v<T, platform::GameObject>) return platform::Instantiate(original, parent);
    else return platform::Instantiate<T>(original, parent);
}

// A copy of a prefab file; null, with the file's fault in the log, when it cannot be built.
inline platform::GameObject* Instantiate(const std::string& prefabPath, platform::Transform* parent) {
    return platform::Instantiate(prefabPath, parent);
}

// Destroys at the end of the frame. Assets are files here and are never
// destroyed by the running game, so `allowDestroyingAsset` changes nothing.
inline void Destroy(platform::GameObject* o, bool allowDestroyingAsset = false) {
    (void)allowDestroyingAsset;
    platform::Destroy(o);
}
inline void Destroy(platform::Component* o, bool allowDestroyingAsset = false) {
    (void)allowDestroyingAsset;
    platform::Destroy(o);
}

}  // namespace Orvane::Core::InstantiationUtils
