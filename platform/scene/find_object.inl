#pragma once
#include "platform/core/game_object.h"

namespace platform {

template <class T>
T* FindFirstObjectOfType() {
    for (Scene* scene : SceneManager::AllScenes())
        for (GameObject* go : scene->ObjectsInHierarchyOrder()) {
            if (!go->ActiveInHierarchy() || go->IsDestroying()) continue;
            for (auto& c : go->Components())
                if (auto* t = dynamic_cast<T*>(c.get()); t && c->Enabled() && !c->IsDestroying()) return t;
        }
    return nullptr;
}

}  // namespace platform
