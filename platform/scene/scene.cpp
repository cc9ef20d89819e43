#include "platform/scene/scene.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace platform {
namespace {
int g_nextHandle = 1;
}

Scene::Scene(std::string path, int buildIndex) : _path(std::move(path)), _buildIndex(buildIndex), _handle(g_nextHandle++) {}

Scene::~Scene() {
    // Children first, the same order as a destroy.
    for (auto it = _objects.rbegin(); it != _objects.rend(); ++it) it->reset();
}

std::string Scene::Name() const {
    size_t slash = _path.find_last_of('/');
    std::string file = slash == std::string::npos ? _path : _path.substr(slash + 1);
    size_t dot = file.find_last_of('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    for (Transform* t : _roots) out.push_back(&t->GetGameObject());
    return out;
}

static void Walk(Transform* t, std::vector<GameObject*>& out) {
    out.push_back(&t->GetGameObject());
    for (Transform* c : t->Children()) Walk(c, out);
}

std::vector<GameObject*> Scene::ObjectsInHierarchyOrder() const {
    std::vector<GameObject*> out;
    out.reserve(_objects.size());
    for (Transform* t : _roots) Walk(t, out);
    return out;
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->_scene = this;
    _objects.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
    auto it = std::find_if(_objects.begin(), _objects.end(), [&](auto& p) { return p.get() == object; });
    if (it == _objects.end()) return nullptr;
    auto owned = std::move(*it);
    _objects.erase(it);
    owned->_scene = nullptr;
    return owned;
}

void Scene::AddRoot(Transform* t, int index) {
    if (std::find(_roots.begin(), _roots.end(), t) != _roots.end()) return;
    if (index < 0 || index >= static_cast<int>(_roots.size())) _roots.push_back(t);
    else _roots.insert(_roots.begin() + index, t);
}

void Scene::RemoveRoot(Transform* t) {
    auto it = std::find(_roots.begin(), _roots.end(), t);
    if (it != _roots.end()) _roots.erase(it);
}

}  // namespace platform
