/*
 * Writes the world as JSON, scene by scene and parent before child. DumpWorld walks the objects
 * and leaves out those being destroyed; DumpObject turns one into an entry, whose component fields
 * come from the same VisitFields declarations that the loader reads with.
 */
#include "platform/scene/scene_dump.h"

#include "platform/core/game_object.h"
#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_manager.h"

namespace platform {

static nlohmann::json DumpObject(const GameObject& go) {
    const Transform& t = go.GetTransform();
    glm::vec3 p = t.Position();
    glm::quat r = t.Rotation();
    glm::vec3 s = t.LossyScale();
    nlohmann::json components = nlohmann::json::array();
    for (auto& c : go.Components()) {
        // The transform shows up as the object's world pose below, so it gets no component entry.
        if (c.get() == &t) continue;
        nlohmann::json entry;
        std::string type = c->TypeName();
        entry["type"] = type.empty() ? "Component" : type;
        nlohmann::json fields = nlohmann::json::object();
        // The writer fills `fields` under the declared names. An enabled component with no fields
        // and no state comes out as just its type.
        auto writer = FieldVisitor::Writer(fields);
        c->VisitFields(writer);
        if (!fields.empty()) entry["fields"] = fields;
        if (!c->Enabled()) entry["enabled"] = false;
        nlohmann::json state = nlohmann::json::object();
        c->DumpState(state);
        if (!state.empty()) entry["state"] = state;
        components.push_back(entry);
    }
    // nlohmann turns a braced list of string-and-value pairs into an object, and a list of numbers
    // into an array.
    return {{"path", go.HierarchyPath()},
            {"name", go.Name()},
            {"tag", go.Tag()},
            {"layer", go.Layer()},
            {"active", go.ActiveSelf()},
            {"active_in_hierarchy", go.ActiveInHierarchy()},
            {"position", {p.x, p.y, p.z}},
            {"rotation", {r.x, r.y, r.z, r.w}},
            {"scale", {s.x, s.y, s.z}},
            {"components", components}};
}

nlohmann::json DumpWorld() {
    nlohmann::json scenes = nlohmann::json::array();
    for (Scene* scene : SceneManager::AllScenes()) {
        nlohmann::json objects = nlohmann::json::array();
        for (GameObject* go : scene->ObjectsInHierarchyOrder())
            if (!go->IsDestroying()) objects.push_back(DumpObject(*go));
        scenes.push_back({{"path", scene->Path()}, {"build_index", scene->BuildIndex()}, {"objects", objects}});
    }
    return {{"scenes", scenes}};
}

}  // namespace platform
