/*
 * Builds game objects, attaches their components and keeps each object's active state in step with
 * its parents. A scene owns the object, which in turn owns its components. Components reach
 * World::Activate only while the object is both live and active in the hierarchy, a condition that
 * Attach, RefreshActive and ActivateTree establish first. Active state, liveness and scene changes
 * travel down the transform tree, while destruction is handed to World.
 */
#include "platform/core/game_object.h"

#include "platform/core/changes.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"

namespace platform {

GameObject::GameObject(std::string name) : _name(std::move(name)) {
    auto t = std::make_unique<Transform>();
    // Set before Attach, which copies this pointer into every component, the transform itself
    // included. Attaching it first also puts it at index 0, which the destructor relies on.
    _transform = t.get();
    Attach(std::move(t), 0);
}

GameObject::~GameObject() {
    Changes::Mark();
    // Components go before the object, the transform last.
    while (_components.size() > 1) _components.pop_back();
    _components.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Scene* scene = parent ? parent->GetGameObject().GetScene() : SceneManager::GetActiveScene();
    if (!scene) scene = SceneManager::PersistentScene();
    auto owned = std::make_unique<GameObject>(std::move(name));
    GameObject* go = owned.get();
    scene->Adopt(std::move(owned));
    if (parent) {
        go->_transform->SetParent(parent, false);
    } else {
        scene->AddRoot(go->_transform);
    }
    go->SetLive(scene->IsLoaded());  // not in a scene being torn down
    // Comes after parenting and SetLive, because RefreshActive activates components only on a live
    // object.
    if (go->_live) go->RefreshActive(parent ? parent->GetGameObject().ActiveInHierarchy() : true);
    return go;
}

void GameObject::SetLayer(int layer) { Changes::Set(_layer, std::clamp(layer, 0, 31)); }

std::string GameObject::HierarchyPath() const {
    std::string path = _name;
    for (Transform* t = _transform->Parent(); t; t = t->Parent()) path = t->GetGameObject().Name() + "/" + path;
    return path;
}

void GameObject::Attach(std::unique_ptr<Component> c, uint32_t phases) {
    Component* raw = c.get();
    raw->_gameObject = this;
    raw->_transform = _transform;
    raw->Record().phases = phases;
    if (!raw->_class) raw->_class = ComponentClass::For(*raw).number;
    _components.push_back(std::move(c));
    ForgetCachedComponents();
    Changes::Mark();
    // Last, once owner, transform, phases and class number are in place, since activation can run
    // life-cycle code that uses them.
    if (_live && _activeInHierarchy) World::Activate(*raw);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component, uint32_t phases) {
    Component* raw = component.get();
    Attach(std::move(component), phases);
    return raw;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    Transform* parent = _transform->Parent();
    RefreshActive(parent ? parent->GetGameObject()._activeInHierarchy : true);
}

// A self-active object under an inactive parent counts as inactive. An object that is not live
// still updates its flag and its children, but activates nothing.
void GameObject::RefreshActive(bool parentActive) {
    const bool now = parentActive && _activeSelf;
    const bool changed = now != _activeInHierarchy;
    _activeInHierarchy = now;
    if (changed) Changes::Mark();
    if (changed && _live && !_destroying) {
        // Copy: a life-cycle call may add components.
        std::vector<Component*> list;
        list.reserve(_components.size());
        for (auto& c : _components) list.push_back(c.get());
        for (Component* c : list) {
            if (!_activeInHierarchy && now) break;  // deactivated again from inside a call
            if (now) World::Activate(*c);
            else World::Deactivate(*c);
        }
    }
    // Children depend only on this object's state and their own flag, so an unchanged result ends
    // the walk.
    if (!changed) return;
    // Walks a copy because life-cycle code may reparent children, and passes the field instead of
    // `now` because that code may have toggled this object.
    for (Transform* child : std::vector<Transform*>(_transform->Children()))
        child->GetGameObject().RefreshActive(_activeInHierarchy);
}

void GameObject::ActivateTree() {
    SetLive(true);
    Changes::Mark();
    // Nothing below an inactive object can be active. The subtree is already live, so a later
    // SetActive(true) activates its components.
    if (!_activeInHierarchy) return;
    std::vector<Component*> list;
    for (auto& c : _components) list.push_back(c.get());
    for (Component* c : list) World::Activate(*c);
    for (Transform* child : std::vector<Transform*>(_transform->Children()))
        child->GetGameObject().ActivateTree();
}

void GameObject::SetLive(bool live) {
    _live = live;
    for (Transform* child : _transform->Children()) child->GetGameObject().SetLive(live);
}

void GameObject::MoveToScene(Scene* scene) {
    if (_scene == scene) return;
    if (_scene) {
        // Only objects without a parent are in a scene's root list. Adding the root to the new
        // scene is left to the caller, as in DontDestroyOnLoad.
        if (!_transform->Parent()) _scene->RemoveRoot(_transform);
        scene->Adopt(_scene->Release(this));
    } else {
        _scene = scene;
    }
    for (Transform* child : _transform->Children()) child->GetGameObject().MoveToScene(scene);
}

void GameObject::SendContactBegin(const Contact& contact) {
    if (!_live || !_activeInHierarchy || _destroying) return;
    // Indexed, with the size read on each pass, because a handler may add a component and
    // reallocate the vector, which would invalidate iterators.
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if ((c->Phases() & kPhaseContactBegin) && c->_enabled && !c->IsDestroying())
            World::Guarded(*c, "OnContactBegin", [&] { c->OnContactBegin(contact); });
    }
}

void GameObject::SendTriggerEnter(Collider& other) {
    if (!_live || !_activeInHierarchy || _destroying) return;
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if ((c->Phases() & kPhaseTriggerEnter) && c->_enabled && !c->IsDestroying())
            World::Guarded(*c, "OnTriggerEnter", [&] { c->OnTriggerEnter(other); });
    }
}

void Destroy(GameObject* object) {
    if (object && !object->IsDestroying()) World::QueueDestroy(*object);
}
void Destroy(Component* component) {
    if (component && !component->IsDestroying()) World::QueueDestroy(*component);
}
void Destroy(GameObject* object, double seconds) {
    if (object && !object->IsDestroying()) World::QueueDestroyAfter(*object, seconds);
}
void Destroy(Component* component, double seconds) {
    if (component && !component->IsDestroying()) World::QueueDestroyAfter(*component, seconds);
}
void DestroyImmediate(GameObject* object) {
    if (object) World::DestroyNow(*object);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    Transform& t = object->GetTransform();
    // Detached first, because the object becomes a root of the persistent scene and must not keep
    // a parent in the old one.
    if (t.Parent()) t.SetParent(nullptr, true);
    Scene* persistent = SceneManager::PersistentScene();
    if (object->GetScene() == persistent) return;
    object->MoveToScene(persistent);
    persistent->AddRoot(&t);
}

}  // namespace platform
