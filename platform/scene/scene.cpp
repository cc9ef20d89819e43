/*
 * Owns game objects in creation order and keeps a separate list of root transforms. Adopt and
 * Release move ownership by a slot number stored in the object, while AddRoot and RemoveRoot
 * change only the root list. Hierarchy walks begin at the roots, so an adopted object that no root
 * leads to is owned but not listed.
 */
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
    // The folder goes first, so a dot in it is not taken for the extension: "v1.2/arena" gives
    // "arena", "maps/a.b.json" gives "a.b".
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
    object->_sceneIndex = _objects.size();
    _objects.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
    if (!object || object->_scene != this) return nullptr;
    const size_t i = object->_sceneIndex;
    if (i >= _objects.size() || _objects[i].get() != object) return nullptr;
    auto owned = std::move(_objects[i]);
    owned->_scene = nullptr;
    // Trailing holes go with the last object: [A, hole, B] without B becomes [A], and _holes drops
    // from 1 to 0.
    if (i + 1 == _objects.size()) {
        _objects.pop_back();
        while (!_objects.empty() && !_objects.back()) _objects.pop_back(), --_holes;
    } else {
        ++_holes;
    }
    // Keeps the order and renumbers the slots. With 65 holes it runs at 129 slots but not at 130.
    if (_holes > 64 && _holes * 2 > _objects.size()) {
        size_t w = 0;
        for (auto& o : _objects) {
            if (!o) continue;
            o->_sceneIndex = w;
            _objects[w++] = std::move(o);
        }
        _objects.resize(w);
        _holes = 0;
    }
    return owned;
}

void Scene::AddRoot(Transform* t, int index) {
    // Keeps a root from being listed twice.
    if (t->_rootOf == this) return;
    t->_rootOf = this;
    if (index < 0 || index >= static_cast<int>(_roots.size())) _roots.push_back(t);
    else _roots.insert(_roots.begin() + index, t);
}

void Scene::RemoveRoot(Transform* t) {
    if (t->_rootOf != this) return;
    t->_rootOf = nullptr;
    // From the back: the root that leaves is most often a recent one.
    auto it = std::find(_roots.rbegin(), _roots.rend(), t);
    // A reverse iterator's base() is one element further on, so next() comes first for erase to
    // hit t itself.
    if (it != _roots.rend()) _roots.erase(std::next(it).base());
}

}  // namespace platform
