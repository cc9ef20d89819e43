#include "toolkit/debug/template_copy.h"

#include <map>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/assets.h"
#include "platform/scene/scene_loader.h"

namespace Orvane::DebugTools {

platform::GameObject* CopyTemplate(const std::string& prefabPath, platform::Transform& parent) {
    static std::map<std::string, nlohmann::json> cache;
    auto it = cache.find(prefabPath);
    if (it == cache.end()) {
        std::string error;
        auto doc = platform::Assets::ReadJson(prefabPath, &error);
        if (!doc) throw std::runtime_error(error);
        it = cache.emplace(prefabPath, std::move(*doc)).first;
    }
    if (!it->second.is_object() || !it->second.contains("objects") || !it->second["objects"].is_array() ||
        it->second["objects"].size() != 1)
        throw std::runtime_error(prefabPath + ": objects: a template holds exactly one root object");
    auto built = platform::SceneLoader::BuildFromJson(it->second, prefabPath, -1);
    if (!built.scene) throw std::runtime_error(built.error);
    platform::GameObject& root = built.scene->Roots().front()->GetGameObject();
    root.GetTransform().SetParent(&parent, false);
    if (parent.GetGameObject().IsLive()) root.ActivateTree();
    return &root;
}

}  // namespace Orvane::DebugTools
