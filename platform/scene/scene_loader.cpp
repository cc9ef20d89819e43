/*
 * Turns a scene's JSON document into a detached Scene, in steps or in one go, and reports the
 * first fault as a line of text. SceneBuild::Impl holds the document, the scene and the Builder:
 * Begin counts and queues the roots, Step builds queued entries, and once the queue is empty the
 * references between ids are bound. Prefabs are built whole by nested Builders that share the
 * object count and the cache of prefab files. Faults travel as exceptions up to Guard, which drops
 * the scene. Activate is a separate step for a finished scene.
 */
#include "platform/scene/scene_loader.h"

#include <cxxabi.h>

#include <algorithm>

#include <map>
#include <nlohmann/json.hpp>
#include <initializer_list>
#include <limits>
#include <set>
#include <string_view>

#include "platform/core/assets.h"
#include "platform/core/game_object.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_prefetch.h"

namespace platform {
namespace {

using nlohmann::json;

struct LoadError {
    std::string objectPath;
    std::string field;
    std::string message;
};

// Gives the short type name shown in errors: N8platform5LightE becomes platform::Light, then
// Light. A name that does not demangle is used as it stands. The buffer comes from malloc, hence
// the free.
std::string Demangle(const std::string& name) {
    int status = 0;
    char* d = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
    std::string out = status == 0 && d ? d : name;
    std::free(d);
    if (auto p = out.rfind("::"); p != std::string::npos) out = out.substr(p + 2);
    return out;
}

// A field's reference to an id, kept until the whole file is built, since the target may come
// later in the file. Path and field are stored with it for the error that ResolveReferences may
// have to report.
struct Deferred {
    int64_t id;
    std::function<bool(Object*)> bind;
    std::string expected;
    std::string objectPath, field;
};

// Limits that keep a bad file from exhausting the stack or memory. Prefab
// copies count toward the objects of the scene that uses them.
constexpr int kMaxPrefabDepth = 8;
constexpr int kMaxChildDepth = 30;
constexpr size_t kMaxSceneObjects = size_t(1) << 20;

// One file being built. Prefabs are built by nested builders with their own
// ids; all builders of one scene share its object count.
class Builder {
public:
    // What the builders of one scene share: its object count and the prefab
    // files read so far (each is read and counted once, however often it is used).
    struct Shared {
        size_t objects = 0;
        std::map<std::string, std::shared_ptr<const json>> prefabs;
        // CountPrefab's finished results, so a prefab used a thousand times is walked once.
        std::map<std::string, size_t> counts;
        std::set<std::string> counting;
    };

    Builder(std::string file, int depth, Shared* shared) : _file(std::move(file)), _depth(depth), _shared(shared) {}

    // Builds the single root of a prefab file and returns it.
    GameObject* BuildPrefabRoot(const json& doc, Scene& scene) {
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array() || doc["objects"].size() != 1)
            throw LoadError{"", "objects", "a prefab holds exactly one root object"};
        // The path starts empty, so errors name objects relative to the prefab; Instantiate puts
        // the outer path in front. Without a work list, the children are built by recursion before
        // this returns.
        GameObject* root = BuildObject(doc["objects"][0], nullptr, scene, "", 0);
        // Bound against this prefab's own ids: two copies can use the same ids without clashing,
        // and a field in the prefab file cannot refer to an object of the scene around it.
        ResolveReferences();
        return root;
    }

    // An object of the file still to build: its entry, its parent and where it sits.
    struct Task {
        // Points into the document, which must stay alive and unchanged until the build is over.
        const json* j;
        Transform* parent;
        std::string parentPath;
        int childDepth;
    };

    // Starts a build that Step carries on: the roots wait in the work list.
    void Begin(const json& doc) {
        if (!doc.is_object()) throw LoadError{"", "", "the file must hold a JSON object"};
        auto it = doc.find("objects");
        if (it == doc.end() || !it->is_array()) throw LoadError{"", "objects", "expected a list of objects"};
        size_t total = 0;
        // The sum stops at the limit plus one: enough to show the excess, with no overflow however
        // many prefab copies are asked for.
        for (auto& o : *it) total = std::min(total + CountObjects(o, 0), kMaxSceneObjects + 1);
        if (total > kMaxSceneObjects)
            throw LoadError{"", "objects", "more than " + std::to_string(kMaxSceneObjects) +
                                               " objects in one scene (prefab copies included)"};
        // Pushed in reverse because Step takes from the back: roots A, B, C are stored as C, B, A
        // and built as A, B, C.
        for (auto o = it->rbegin(); o != it->rend(); ++o) _work.push_back({&*o, nullptr, "", 0});
    }

    // Builds objects in file order (a parent before its children) until
    // `budget` more have been made or none is left; true when the work is done
    // and the references are resolved. A prefab copy is made whole.
    bool Step(Scene& scene, size_t budget) {
        budget = std::clamp<size_t>(budget, 1, kMaxSceneObjects + 1);  // Finish asks for everything left
        // Without the clamp, the largest size_t added to a count above zero would wrap round and
        // end the loop at once. The budget can be overshot: with 31 of 32 made, a prefab of 100
        // objects brings the total to 131.
        const size_t stop = _shared->objects + budget;
        while (!_work.empty() && _shared->objects < stop) {
            // Moved out before building, since BuildObject pushes children onto the same vector
            // and may make it reallocate.
            Task task = std::move(_work.back());
            _work.pop_back();
            BuildObject(*task.j, task.parent, scene, task.parentPath, task.childDepth, &_work);
        }
        if (!_work.empty()) return false;
        ResolveReferences();
        return true;
    }

private:
    // Children go to `later` (last child on top, so they come off in order) or are built at once.
    GameObject* BuildObject(const json& j, Transform* parent, Scene& scene, const std::string& parentPath,
                            int childDepth, std::vector<Task>* later = nullptr) {
        if (!j.is_object()) throw LoadError{parentPath, "", "expected an object"};
        if (j.contains("name") && !j["name"].is_string()) throw LoadError{parentPath, "name", "expected a string"};
        // This name also replaces that of a prefab's root below, so an entry with a prefab but no
        // name makes an object called GameObject.
        std::string name = j.value("name", std::string("GameObject"));
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        if (childDepth > kMaxChildDepth)
            throw LoadError{path, "children", "nested deeper than " + std::to_string(kMaxChildDepth) + " levels"};
        // Begin's estimate normally refuses such a file earlier; this check still holds where the
        // estimate took a cycle or an unreadable file as one object.
        if (++_shared->objects > kMaxSceneObjects)
            throw LoadError{path, "", "more than " + std::to_string(kMaxSceneObjects) + " objects in one scene"};

        GameObject* go = nullptr;
        if (j.contains("prefab")) {
            go = Instantiate(j, scene, path);
        } else {
            auto owned = std::make_unique<GameObject>(name);
            go = owned.get();
            // The scene owns the object from here on, so a throw further down needs no clean-up
            // here: Guard drops the scene.
            scene.Adopt(std::move(owned));
        }
        static const std::set<std::string> known{"id", "name", "tag", "layer", "active", "transform",
                                                 "components", "children", "prefab", "overrides"};
        for (auto& [key, _] : j.items())
            if (!known.count(key)) throw LoadError{path, key, "unknown object field"};

        go->SetName(name);
        if (parent) go->GetTransform().SetParent(parent, false);
        else scene.AddRoot(&go->GetTransform());
        if (j.contains("id")) Register(j["id"], go, path, "id");
        // From here on only keys that are present are applied, so a prefab copy keeps the prefab's
        // tag, layer, active flag and transform where the entry says nothing.
        if (j.contains("tag")) {
            if (!j["tag"].is_string()) throw LoadError{path, "tag", "expected a string"};
            go->SetTag(j["tag"].get<std::string>());
        }
        if (j.contains("layer")) {
            const json& layer = j["layer"];
            // Checked at full width, before the narrowing to int below: 4294967301 cut to 32 bits
            // is 5 and would pass a later test.
            if (!layer.is_number_integer() || (layer.is_number_unsigned() ? layer.get<uint64_t>() > 31
                                                                           : layer.get<int64_t>() < 0 || layer.get<int64_t>() > 31))
                throw LoadError{path, "layer", "expected an integer from 0 to 31"};
            go->SetLayer(j["layer"].get<int>());
        }
        if (j.contains("active")) {
            if (!j["active"].is_boolean()) throw LoadError{path, "active", "expected true or false"};
            go->SetActive(j["active"].get<bool>());
        }
        if (j.contains("transform")) ReadTransform(j["transform"], go->GetTransform(), path);
        if (j.contains("components")) {
            if (!j["components"].is_array()) throw LoadError{path, "components", "expected a list"};
            for (auto& c : j["components"]) BuildComponent(c, *go, path);
        }
        // After the components, so an override can reach one just added; before the children, so
        // its path finds objects the prefab brought along but not those listed in this entry.
        if (j.contains("overrides")) ApplyOverrides(j["overrides"], *go, path);
        if (j.contains("children")) {
            if (!j["children"].is_array()) throw LoadError{path, "children", "expected a list"};
            const json& children = j["children"];
            // With a work list only this one object is made now, which lets Step stop between
            // objects. The children land above any waiting siblings of this object, so its whole
            // subtree is built before the next sibling.
            if (later)
                for (auto c = children.rbegin(); c != children.rend(); ++c)
                    later->push_back({&*c, &go->GetTransform(), path, childDepth + 1});
            else
                for (auto& c : children) BuildObject(c, &go->GetTransform(), scene, path, childDepth + 1);
        }
        return go;
    }

    GameObject* Instantiate(const json& j, Scene& scene, const std::string& path) {
        if (!j["prefab"].is_string()) throw LoadError{path, "prefab", "expected a file path"};
        // A scene has depth 0 and the builder that asks makes the test, so depths 0 to 8 may ask
        // and up to nine prefabs can nest.
        if (_depth > kMaxPrefabDepth) throw LoadError{path, "prefab", "prefabs nest too deep (a prefab that contains itself?)"};
        std::string prefab = j["prefab"].get<std::string>();
        if (std::string outside = Assets::CheckConfined(prefab); !outside.empty())
            throw LoadError{path, "prefab", prefab + ": " + outside};
        std::string error;
        auto doc = ReadPrefab(prefab, &error);
        if (!doc) throw LoadError{path, "prefab", error};
        // BuildObject has counted this entry and will count the nested root again: 6 goes back to
        // 5, then to 6. CountPrefab includes the root, so the sum below needs the lowered value
        // too.
        --_shared->objects;  // the prefab's root stands in for this object
        // Refused before anything is built: a few lines of prefabs can ask for millions of objects.
        if (_shared->objects + CountPrefab(prefab) > kMaxSceneObjects)
            throw LoadError{path, "prefab", prefab + ": more than " + std::to_string(kMaxSceneObjects) +
                                                " objects in one scene"};
        Builder nested(prefab, _depth + 1, _shared);
        try {
            return nested.BuildPrefabRoot(*doc, scene);
        } catch (LoadError& e) {
            // Each level puts its own object path and prefab file in front, so a fault two prefabs
            // down can be followed from the scene to the field.
            throw LoadError{path, "prefab", prefab + ": " + e.objectPath + (e.field.empty() ? "" : ": " + e.field) + ": " + e.message};
        }
    }

    std::shared_ptr<const json> ReadPrefab(const std::string& prefab, std::string* error) {
        // A failed read leaves a null entry, so the next call tries the file again and can fill
        // its own error text.
        auto& cached = _shared->prefabs[prefab];
        if (!cached)
            if (auto doc = Assets::ReadJson(prefab, error)) cached = std::make_shared<const json>(std::move(*doc));
        return cached;
    }

    // Objects a prefab makes, nested prefabs included (saturating); a file
    // that cannot be read counts one and fails when it is built.
    size_t CountPrefab(const std::string& prefab) {
        if (auto it = _shared->counts.find(prefab); it != _shared->counts.end()) return it->second;
        if (!_shared->counting.insert(prefab).second) return 1;  // a cycle: the build reports it
        size_t n = 1;
        std::string ignored;
        if (auto doc = ReadPrefab(prefab, &ignored); doc && doc->is_object() && doc->contains("objects") &&
                                                     (*doc)["objects"].is_array() && !(*doc)["objects"].empty())
            n = CountObjects((*doc)["objects"][0], 0);
        _shared->counting.erase(prefab);
        return _shared->counts[prefab] = n;
    }

    // Makes nothing and reports nothing: a malformed or too deep entry counts one and is left for
    // BuildObject to refuse. Stopping at the depth limit also bounds the recursion.
    size_t CountObjects(const json& j, int childDepth) {
        if (!j.is_object() || childDepth > kMaxChildDepth) return 1;
        size_t n = 1;
        if (auto p = j.find("prefab"); p != j.end() && p->is_string() && Assets::CheckConfined(p->get<std::string>()).empty())
            n = CountPrefab(p->get<std::string>());
        if (auto c = j.find("children"); c != j.end() && c->is_array())
            for (auto& child : *c) n = std::min(n + CountObjects(child, childDepth + 1), kMaxSceneObjects + 1);
        return n;
    }

    // Prefab overrides: [{"path": "Child/Sub", "type": "BoxCollider", "fields": {...}}]; "" is the root.
    void ApplyOverrides(const json& list, GameObject& root, const std::string& path) {
        if (!list.is_array()) throw LoadError{path, "overrides", "expected a list"};
        for (auto& o : list) {
            if (!o.is_object() || !o.contains("type") || !o["type"].is_string())
                throw LoadError{path, "overrides", "each override needs a \"type\""};
            if (o.contains("path") && !o["path"].is_string())
                throw LoadError{path, "overrides", "an override's \"path\" must be a string"};
            std::string sub = o.value("path", std::string());
            Transform* t = sub.empty() ? &root.GetTransform() : root.GetTransform().Find(sub);
            if (!t) throw LoadError{path, "overrides", "no child '" + sub + "' in the prefab"};
            std::string type = o["type"].get<std::string>();
            const ComponentType* ct = ComponentRegistry::Find(type);
            if (!ct) throw LoadError{path, "overrides", "unknown component type '" + type + "'"};
            Component* target = nullptr;
            // The first match wins, so of two components of one type on an object only the first
            // can be overridden.
            for (auto& c : t->GetGameObject().Components())
                if (ct->isInstance(c.get())) {
                    target = c.get();
                    break;
                }
            if (!target) throw LoadError{path, "overrides", "no " + type + " on '" + sub + "'"};
            // Read by the outer builder: an id in an override refers to the file that holds the
            // override, not to the ids inside the prefab. With nothing skipped, id and enabled are
            // refused here unless the type declares such fields.
            ReadFields(o.value("fields", json::object()), *target, path + (sub.empty() ? "" : "/" + sub), type, {});
        }
    }

    void BuildComponent(const json& j, GameObject& go, const std::string& path) {
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
            throw LoadError{path, "components", "each component needs a \"type\""};
        std::string type = j["type"].get<std::string>();
        Component* c = nullptr;
        // An object already has its transform, so this entry reaches the existing one instead of
        // adding another; it can be used to give the transform an id.
        if (type == "Transform") {
            c = &go.GetTransform();
        } else {
            uint32_t phases = 0;
            auto made = CreateComponent(type, &phases);
            if (!made) throw LoadError{path, type, "unknown component type '" + type + "'"};
            c = go.AddComponent(std::move(made), phases);
        }
        if (j.contains("id")) Register(j["id"], c, path, type + ".id");
        if (j.contains("enabled")) {
            if (!j["enabled"].is_boolean()) throw LoadError{path, type + ".enabled", "expected true or false"};
            c->SetEnabled(j["enabled"].get<bool>());
        }
        ReadFields(j, *c, path, type, {"type", "id", "enabled"});
    }

    void ReadFields(const json& j, Component& c, const std::string& path, const std::string& type,
                    std::initializer_list<std::string_view> skip) {
        if (!j.is_object()) throw LoadError{path, type, "expected an object of fields"};
        ReadContext ctx;
        ctx.file = _file;
        auto visitor = FieldVisitor::Reader(j, ctx);
        // The field name is taken at this moment, since the visitor will have moved on when the
        // reference is bound. The lambda refers to locals and must not be called after this
        // function returns.
        ctx.defer = [&](int64_t id, std::function<bool(Object*)> bind, std::string expected) {
            _deferred.push_back({id, std::move(bind), Demangle(expected), path, type + "." + visitor.CurrentField()});
        };
        try {
            c.VisitFields(visitor);
        } catch (const FieldError& e) {
            throw LoadError{path, type + "." + visitor.CurrentField(), e.what()};
        } catch (const nlohmann::json::exception& e) {
            throw LoadError{path, type + "." + visitor.CurrentField(), e.what()};
        }
        // A component declares a few fields: a linear look-up beats building a set per component.
        const std::vector<std::string>& declared = visitor.FieldNames();
        // Must follow the visit, which is what fills the list of declared names.
        for (auto& [key, _] : j.items()) {
            if (std::find(skip.begin(), skip.end(), key) != skip.end()) continue;
            if (std::find(declared.begin(), declared.end(), key) == declared.end())
                throw LoadError{path, type + "." + key, "unknown field"};
        }
    }

    void ReadTransform(const json& j, Transform& t, const std::string& path) {
        if (!j.is_object()) throw LoadError{path, "transform", "expected an object"};
        ReadContext ctx;
        try {
            for (auto& [key, value] : j.items()) {
                if (key == "position") {
                    glm::vec3 p;
                    FieldCodec<glm::vec3>::Read(value, p, ctx);
                    t.SetLocalPosition(p);
                } else if (key == "rotation") {
                    glm::quat q;
                    FieldCodec<glm::quat>::Read(value, q, ctx);
                    t.SetLocalRotation(q);
                } else if (key == "scale") {
                    glm::vec3 s;
                    // A single number scales evenly: 2 becomes (2, 2, 2).
                    if (value.is_number()) s = glm::vec3(detail::ReadFloat(value));
                    else FieldCodec<glm::vec3>::Read(value, s, ctx);
                    t.SetLocalScale(s);
                } else {
                    throw LoadError{path, "transform." + key, "unknown field"};
                }
            }
        } catch (const FieldError& e) {
            throw LoadError{path, "transform", e.what()};
        }
    }

    // Objects and components share one set of ids within a file, so a component cannot reuse its
    // object's id.
    void Register(const json& id, Object* o, const std::string& path, const std::string& field) {
        if (!id.is_number_integer()) throw LoadError{path, field, "expected an integer id"};
        if (!_ids.emplace(id.get<int64_t>(), o).second)
            throw LoadError{path, field, "id " + std::to_string(id.get<int64_t>()) + " is used twice"};
    }

    // Runs when the objects of the file have been made and their ids registered, so a reference
    // can point forwards as well as backwards.
    void ResolveReferences() {
        for (auto& d : _deferred) {
            auto it = _ids.find(d.id);
            if (it == _ids.end())
                throw LoadError{d.objectPath, d.field, "reference to missing id " + std::to_string(d.id)};
            if (!d.bind(it->second))
                throw LoadError{d.objectPath, d.field,
                                "id " + std::to_string(d.id) + " is not a " + d.expected};
        }
        _deferred.clear();
    }

    std::string _file;
    int _depth;
    Shared* _shared;
    std::map<int64_t, Object*> _ids;
    std::vector<Deferred> _deferred;
    std::vector<Task> _work;
};

// Joins the parts that are not empty, for example level.json: Player/Gun: layer: expected an
// integer from 0 to 31.
std::string Describe(const LoadError& e, const std::string& path) {
    std::string msg = path;
    if (!e.objectPath.empty()) msg += ": " + e.objectPath;
    if (!e.field.empty()) msg += ": " + e.field;
    return msg + ": " + e.message;
}

}  // namespace

SceneLoadResult SceneLoader::Build(const std::string& path, int buildIndex) {
    std::string error;
    std::optional<nlohmann::json> doc;
    // When Take returns true its answer is final: a failed read is reported with its error and not
    // tried again here.
    if (!ScenePrefetch::Take(path, doc, error)) doc = Assets::ReadJson(path, &error);
    if (!doc) return {nullptr, error};
    return SceneBuild(std::move(*doc), path, buildIndex).Finish();
}

// Must stay at one address, since doc may refer to owned and the builder points to shared. The
// order of the fields matters too: doc, scene and builder are initialised from fields declared
// before them.
struct SceneBuild::Impl {
    nlohmann::json owned;  // empty when the caller keeps the document
    const nlohmann::json& doc;
    std::string path;
    std::unique_ptr<Scene> scene;
    Builder::Shared shared;
    Builder builder;
    std::string error;
    bool over = false;

    Impl(nlohmann::json d, const nlohmann::json* borrowed, std::string p, int buildIndex)
        : owned(std::move(d)), doc(borrowed ? *borrowed : owned), path(std::move(p)),
          scene(std::make_unique<Scene>(path, buildIndex)), builder(path, 0, &shared) {}

    // Runs one piece of the build; a fault ends it, and the staged objects go with the scene.
    template <class F>
    void Guard(F&& work) {
        try {
            if (work()) over = true;
            return;
        } catch (const FieldError& e) {
            error = path + ": " + e.what();
        } catch (const nlohmann::json::exception& e) {
            error = path + ": " + e.what();
        } catch (const LoadError& e) {
            error = Describe(e, path);
        }
        // The builder may still hold pointers to the objects freed here; setting over keeps Step
        // from running it again.
        scene.reset();
        over = true;
    }
};

SceneBuild::SceneBuild(nlohmann::json doc, std::string path, int buildIndex)
    : SceneBuild(std::make_unique<Impl>(std::move(doc), nullptr, std::move(path), buildIndex)) {}

SceneBuild::SceneBuild(const nlohmann::json& doc, std::string path, int buildIndex, Borrow)
    : SceneBuild(std::make_unique<Impl>(nlohmann::json(), &doc, std::move(path), buildIndex)) {}

SceneBuild::SceneBuild(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {
    // Begin can throw, so it runs under Guard and Finish reports a bad file like any later fault.
    // False is returned even for an empty list, which the first Step completes.
    _impl->Guard([&] {
        _impl->builder.Begin(_impl->doc);
        return false;
    });
}

SceneBuild::~SceneBuild() = default;

bool SceneBuild::Step(size_t objects) {
    if (!_impl->over) _impl->Guard([&] { return _impl->builder.Step(*_impl->scene, objects); });
    return _impl->over;
}

bool SceneBuild::Done() const { return _impl->over; }

Scene* SceneBuild::Built() const { return _impl->over ? _impl->scene.get() : nullptr; }

SceneLoadResult SceneBuild::Finish() {
    while (!Step(std::numeric_limits<size_t>::max())) {
    }
    return {std::move(_impl->scene), std::move(_impl->error)};
}

const std::string& SceneBuild::Path() const { return _impl->path; }

SceneLoadResult SceneLoader::BuildFromJson(const nlohmann::json& doc, const std::string& path, int buildIndex) {
    // Borrowing avoids a copy of the document and suits this call, as the build is over before it
    // returns.
    return SceneBuild(doc, path, buildIndex, SceneBuild::Borrow{}).Finish();
}

void SceneLoader::Activate(Scene& scene) {
    // Walks a copy of the roots, because code run by Awake or OnEnable may add or move roots and
    // change the list under the loop. Roots added meanwhile are not visited here.
    for (Transform* root : std::vector<Transform*>(scene.Roots())) root->GetGameObject().ActivateTree();
}

}  // namespace platform
