#pragma once
// Scene: a loaded scene file; owns its game objects.
#include <memory>
#include <string>
#include <vector>

namespace platform {

class GameObject;
class Transform;

class Scene {
public:
    Scene(std::string path, int buildIndex);
    ~Scene();

    const std::string& Path() const { return _path; }
    int BuildIndex() const { return _buildIndex; }
    std::string Name() const;  // file name without folder and extension
    bool IsLoaded() const { return _loaded; }
    int Handle() const { return _handle; }

    const std::vector<Transform*>& Roots() const { return _roots; }
    std::vector<GameObject*> RootObjects() const;
    size_t ObjectCount() const { return _objects.size() - _holes; }
    // Every object in hierarchy order (a parent before its children).
    std::vector<GameObject*> ObjectsInHierarchyOrder() const;

    // Ownership moves (GameObject and SceneManager use these).
    void Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject* object);
    void AddRoot(Transform* t, int index = -1);
    void RemoveRoot(Transform* t);
    std::vector<Transform*>& RootList() { return _roots; }
    void SetLoaded(bool loaded) { _loaded = loaded; }

private:
    friend class World;
    std::string _path;
    int _buildIndex;
    int _handle;
    bool _loaded = false;
    // Creation order, so teardown frees children first. A released object
    // leaves a hole, closed once holes are the greater part: adding and
    // releasing stay constant time however many objects there are.
    std::vector<std::unique_ptr<GameObject>> _objects;
    size_t _holes = 0;
    std::vector<Transform*> _roots;
    bool _sweep = false;  // its root list is swept in this destroy pass
};

}  // namespace platform
