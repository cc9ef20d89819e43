#pragma once
// Template objects of the debug tools are prefab files (column, button views,
// gizmo meshes). CopyTemplate instantiates one under `parent`, keeping the
// prefab's local placement; a file that cannot be built is logged (file,
// object and field) and raises std::runtime_error.
#include <string>

#include "platform/core/game_object.h"

namespace Orvane::DebugTools {

platform::GameObject* CopyTemplate(const std::string& prefabPath, platform::Transform& parent);

// Fetches T from the copy, or raises std::runtime_error naming the template.
template <class T>
T* CopyTemplateWith(const std::string& prefabPath, platform::Transform& parent, const char* what) {
    platform::GameObject* copy = CopyTemplate(prefabPath, parent);
    if (auto* t = copy->GetComponent<T>()) return t;
    platform::DestroyImmediate(copy);
    throw std::runtime_error(prefabPath + ": the template's root carries no " + what);
}

}  // namespace Orvane::DebugTools
