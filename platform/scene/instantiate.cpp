/*
 * Makes live copies of object trees and of prefab files. CopyTree builds the objects and
 * components and notes each pair in a map, CopyFields fills the fields through that map, and Place
 * links the root and activates it. The order matters: a reference can point to an object built
 * later, and activation must find the fields in place. A prefab is built by SceneLoader instead
 * and joins at Place.
 */
#include "platform/scene/instantiate.h"

#include <unordered_map>
#include <vector>

#include "platform/core/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_manager.h"

namespace platform {
namespace {

using CopyMap = std::unordered_map<const Object*, Object*>;

// A pair whose fields wait until the whole tree exists.
struct PendingFields {
    Component* original;
    Component* copy;
};

// The persistent scene stands in when the parent has no scene or no scene is active.
Scene* TargetScene(Transform* parent) {
    Scene* scene = parent ? parent->GetGameObject().GetScene() : SceneManager::GetActiveScene();
    return scene ? scene : SceneManager::PersistentScene();
}

// Builds the copy's objects and components, not yet live and without fields.
GameObject* CopyTree(const GameObject& original, Transform* copyParent, Scene& scene, CopyMap& copies,
                     std::vector<PendingFields>& fields) {
    auto owned = std::make_unique<GameObject>(original.Name());
    GameObject* go = owned.get();
    scene.Adopt(std::move(owned));
    go->SetTag(original.Tag());
    go->SetLayer(original.Layer());
    go->SetActive(original.ActiveSelf());
    Transform& from = original.GetTransform();
    Transform& to = go->GetTransform();
    // The top call passes no parent, so the new root stays unlinked until Place. The walk over the
    // original's children therefore cannot run into the copy, even when it goes under its own
    // original.
    if (copyParent) to.SetParent(copyParent, false);
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    copies[&original] = go;
    // A reference may point to the transform rather than to its object, so both are mapped.
    copies[&from] = &to;
    for (auto& c : original.Components()) {
        if (c.get() == &from || c->IsDestroying()) continue;
        const ComponentType* type = c->Type() ? c->Type() : ComponentRegistry::FindFor(*c);
        if (!type || !type->create) {
            Log::Error("Instantiate: " + original.HierarchyPath() + " has a component of an unregistered type; the copy goes without it");
            continue;
        }
        Component* made = go->AddComponent(type->create(), type->phases);
        made->SetEnabled(c->Enabled());
        copies[c.get()] = made;
        fields.push_back({c.get(), made});
    }
    for (Transform* child : original.GetTransform().Children())
        if (!child->GetGameObject().IsDestroying()) CopyTree(child->GetGameObject(), &to, scene, copies, fields);
    return go;
}

// Visits each pair twice: the first visit gathers pointers to the original's fields, the second
// copies from them. An exception in the second is logged and ends that component alone, which
// keeps the fields copied so far.
void CopyFields(const std::vector<PendingFields>& fields, const CopyMap& copies) {
    CopyContext ctx{&copies};
    std::vector<FieldSource> sources;
    for (const PendingFields& f : fields) {
        sources.clear();
        auto collector = FieldVisitor::Collector(sources);
        f.original->VisitFields(collector);
        auto copier = FieldVisitor::Copier(sources, ctx);
        try {
            f.copy->VisitFields(copier);
        } catch (const std::exception& e) {
            Log::Exception(e, "Instantiate: copying the fields of " + f.original->GetGameObject().HierarchyPath());
        }
    }
}

// Puts a built, not yet live root under `parent` (or at its scene's root) and makes it live.
void Place(GameObject& root, Transform* parent) {
    Transform& t = root.GetTransform();
    if (parent) t.SetParent(parent, false);
    else root.GetScene()->AddRoot(&t);
    Scene* scene = root.GetScene();
    // In a scene that is not loaded yet the root is left unactivated here. The persistent scene is
    // accepted whatever its loaded flag.
    if (scene->IsLoaded() || scene == SceneManager::PersistentScene()) root.ActivateTree();
}

GameObject* Copy(GameObject* original, Transform* parent, CopyMap& copies) {
    if (!original) return nullptr;
    std::vector<PendingFields> fields;
    Scene* scene = TargetScene(parent);
    GameObject* root = CopyTree(*original, nullptr, *scene, copies, fields);
    root->SetName(original->Name() + "(Clone)");
    // A root has no parent to add to its pose, so the world pose becomes the local one: an
    // original at (1, 0, 0) under an unturned, unscaled parent at (10, 0, 0) gives a copy at (11,
    // 0, 0).
    if (!parent) {
        root->GetTransform().SetLocalPosition(original->GetTransform().Position());
        root->GetTransform().SetLocalRotation(original->GetTransform().Rotation());
    }
    CopyFields(fields, copies);
    Place(*root, parent);
    return root;
}

}  // namespace

GameObject* Instantiate(GameObject* original, Transform* parent) {
    CopyMap copies;
    return Copy(original, parent, copies);
}

GameObject* Instantiate(GameObject* original, const glm::vec3& position, const glm::quat& rotation, Transform* parent) {
    GameObject* copy = Instantiate(original, parent);
    if (copy) copy->GetTransform().SetPositionAndRotation(position, rotation);
    return copy;
}

GameObject* Instantiate(const std::string& prefabPath, Transform* parent) {
    auto built = SceneLoader::Build(prefabPath, -1);
    if (!built.scene) {
        Log::Error("Cannot instantiate " + built.error);
        return nullptr;
    }
    if (built.scene->Roots().size() != 1) {
        Log::Error("Cannot instantiate " + prefabPath + ": objects: a prefab holds exactly one root object");
        return nullptr;
    }
    GameObject* root = &built.scene->Roots()[0]->GetGameObject();
    // The staged scene is destroyed when this function returns, so the root has to move out first.
    root->MoveToScene(TargetScene(parent));
    Place(*root, parent);
    return root;
}

namespace detail {
// Copies the whole object and looks up the component's counterpart in the map. The result is null
// when CopyTree left the component out, even though the object's copy exists.
Component* InstantiateComponent(Component* original, Transform* parent) {
    if (!original) return nullptr;
    CopyMap copies;
    if (!Copy(&original->GetGameObject(), parent, copies)) return nullptr;
    auto it = copies.find(original);
    return it == copies.end() ? nullptr : static_cast<Component*>(it->second);
}
}  // namespace detail

}  // namespace platform
