#pragma once
// GameObject: a named node of a scene. It owns its components; its transform
// is always the first one.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/component_class.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace platform {

class Scene;

class GameObject final : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    // A new object at the root of the active scene, or under `parent` (in its scene).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Transform& GetTransform() const { return *_transform; }
    Scene* GetScene() const { return _scene; }
    // Path of names from the scene root, "Rig/Camera/Ball".
    std::string HierarchyPath() const;

    template <class T>
    T* AddComponent() {
        static_assert(alignof(T) <= Component::kAlignment, "the component pool cannot align this type");
        auto c = std::make_unique<T>();
        T* raw = c.get();
        Attach(std::move(c), PhaseMaskOf<T>());
        return raw;
    }
    // Adds an already-built component (the scene loader and registry use this).
    Component* AddComponent(std::unique_ptr<Component> component, uint32_t phases);

    // Remembered per type until the components change, so asking again (a
    // collider looking for its body, on an object with thousands) is cheap.
    // Types are told apart through ComponentCast: no dynamic_cast, no strings.
    template <class T>
    T* GetComponent() const {
        const uint32_t key = component_class_detail::QueryOf<T>();
        for (const CachedComponent& m : _cached)
            if (m.query == key) return static_cast<T*>(m.component);
        T* found = nullptr;
        for (auto& c : _components)
            if (T* t = ComponentCast<T>(c.get()); t && !c->IsDestroying()) {
                found = t;
                break;
            }
        _cached.push_back({key, found});
        return found;
    }
    // Fills `out` (cleared first) with this object's components of type T; a
    // buffer the caller keeps makes repeated asks allocation-free.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        out.clear();
        for (auto& c : _components)
            if (T* t = ComponentCast<T>(c.get()); t && !c->IsDestroying()) out.push_back(t);
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    // This object's and its descendants' components, in hierarchy order.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        CollectInChildren<T>(*this, includeInactive, out);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(*this, includeInactive, out);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return FindInChildren<T>(*this, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (Transform* t = _transform; t; t = t->Parent())
            if (auto* c = t->GetGameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Physics delivers its events through these, to every component that listens.
    void SendContactBegin(const Contact& contact);
    void SendTriggerEnter(Collider& other);

    // Internal: the object belongs to a loaded scene and receives life-cycle calls.
    bool IsLive() const { return _live; }
    // Internal: a freshly loaded tree becomes live; Awake and OnEnable run in hierarchy order.
    void ActivateTree();
    // Internal: moves this object and its children into `scene`.
    void MoveToScene(Scene* scene);

private:
    friend class World;
    friend class Scene;
    friend class Transform;
    void Attach(std::unique_ptr<Component> c, uint32_t phases);
    void RefreshActive(bool parentActive);
    void SetLive(bool live);
    template <class T>
    static void CollectInChildren(const GameObject& go, bool includeInactive, std::vector<T*>& out) {
        if (!includeInactive && !go._activeInHierarchy) return;
        for (auto& c : go._components)
            if (T* t = ComponentCast<T>(c.get()); t && !c->IsDestroying()) out.push_back(t);
        for (Transform* child : go._transform->Children())
            CollectInChildren<T>(child->GetGameObject(), includeInactive, out);
    }
    template <class T>
    static T* FindInChildren(const GameObject& go, bool includeInactive) {
        if (!includeInactive && !go._activeInHierarchy) return nullptr;
        for (auto& c : go._components)
            if (T* t = ComponentCast<T>(c.get()); t && !c->IsDestroying()) return t;
        for (Transform* child : go._transform->Children())
            if (T* t = FindInChildren<T>(child->GetGameObject(), includeInactive)) return t;
        return nullptr;
    }

    void ForgetCachedComponents() { _cached.clear(); }
    struct CachedComponent {
        uint32_t query;
        void* component;  // a T*, null when there is none
    };
    mutable std::vector<CachedComponent> _cached;

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _live = false;
    bool _torn = false;             // OnDisable and OnDestroy have run (a destroy in progress)
    bool _leaving = false;          // leaves its sibling list in this destroy pass
    bool _sweepComponents = false;  // has components to drop in this pass
    size_t _sceneIndex = 0;         // where its scene keeps it
    Scene* _scene = nullptr;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
};

// Destroys an object (with its children) or a component at the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);
// The same after `seconds` of game time (at the end of that frame); 0 is now.
void Destroy(GameObject* object, double seconds);
void Destroy(Component* component, double seconds);
// Destroys at once; not from inside the object's own life-cycle calls.
void DestroyImmediate(GameObject* object);

// Keeps a root object (and its children) alive across scene unloads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace platform
