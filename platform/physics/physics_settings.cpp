/*
 * Turns the physics JSON into a checked settings value and copies that value into a world. Load
 * reads the file and hands the document to Parse, which starts from the constructor's defaults and
 * stops at the first problem. Nothing reaches a world until ApplyTo is called, so a rejected
 * document leaves the running simulation as it was.
 */
#include "platform/physics/physics_settings.h"

#include "platform/core/assets.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace platform {

// Layer 3 and those from 6 up keep an empty name until a settings file gives them one.
PhysicsSettings::PhysicsSettings() {
    layerNames[0] = "Default";
    layerNames[1] = "TransparentFX";
    layerNames[2] = "Ignore Raycast";
    layerNames[4] = "Water";
    layerNames[5] = "UI";
    collides.fill(kAllLayers);
}

int PhysicsSettings::LayerOf(const std::string& name) const {
    // Unnamed layers hold an empty string, so without this check an empty name would match layer 3
    // by default.
    if (name.empty()) return -1;
    // When two layers share a name, the lowest number wins.
    for (int i = 0; i < kLayerCount; ++i)
        if (layerNames[i] == name) return i;
    return -1;
}

namespace {
constexpr float kMaxGravity = 1000.f;
}

// Keys left out of the document keep their defaults. The half-filled s is dropped on failure, so
// callers get a complete result or none.
std::optional<PhysicsSettings> PhysicsSettings::Parse(const nlohmann::json& json, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<PhysicsSettings> {
        if (error) *error = why;
        return std::nullopt;
    };
    auto number = [](const nlohmann::json& j, float& out) {
        if (!j.is_number() || !std::isfinite(j.get<double>())) return false;
        out = j.get<float>();
        return true;
    };
    if (!json.is_object()) return fail("expected an object");
    PhysicsSettings s;
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& v = *it;
        if (key == "gravity") {
            if (!v.is_array() || v.size() != 3 || !number(v[0], s.gravity.x) || !number(v[1], s.gravity.y) ||
                !number(v[2], s.gravity.z))
                return fail("\"gravity\" must be [x, y, z]");
            // Beyond this nothing stays on screen long enough for a level to end.
            for (int a = 0; a < 3; ++a)
                if (std::fabs(s.gravity[a]) > kMaxGravity)
                    return fail("\"gravity\" components must lie within -1000 and 1000 m/s2");
        } else if (key == "queriesHitTriggers") {
            if (!v.is_boolean()) return fail("\"queriesHitTriggers\" must be true or false");
            s.queriesHitTriggers = v.get<bool>();
        } else if (key == "layers") {
            if (!v.is_object()) return fail("\"layers\" must map layer numbers to names: {\"8\": \"Ball\"}");
            // Entries override single defaults: naming only layer 8 leaves "Water" on layer 4,
            // while renaming layer 4 means "Water" no longer resolves.
            for (auto l = v.begin(); l != v.end(); ++l) {
                int index = -1;
                try {
                    size_t used = 0;
                    index = std::stoi(l.key(), &used);
                    // std::stoi stops at the first character it can't use: "8a" yields 8 with used
                    // at 1, but the key is 2 long, so it is refused. Keys with no number, or one
                    // too large for int, throw and end up as -1 too.
                    if (used != l.key().size()) index = -1;
                } catch (...) {
                    index = -1;
                }
                if (index < 0 || index >= kLayerCount) return fail("\"layers\": \"" + l.key() + "\" is not a layer number 0..31");
                if (!l->is_string()) return fail("\"layers\": the name of layer " + l.key() + " must be a string");
                s.layerNames[index] = l->get<std::string>();
            }
        } else if (key == "ignoreCollisions" || key == "sleep") {
            continue;  // after the names, which they may use
        } else {
            return fail("unknown key \"" + key + "\"");
        }
    }
    // Runs after the loop because the JSON object iterates in key order, which puts
    // "ignoreCollisions" before "layers"; names such as "Ball" would not resolve yet.
    if (auto it = json.find("ignoreCollisions"); it != json.end()) {
        if (!it->is_array()) return fail("\"ignoreCollisions\" must be a list of layer pairs: [[\"Ball\", \"UI\"]]");
        auto layerOf = [&](const nlohmann::json& j) {
            // Only whole numbers count as layer numbers, so 8.0 is refused. A number needs no
            // name: any layer in range can be listed.
            if (j.is_number_integer()) {
                const int i = j.get<int>();
                return (i >= 0 && i < kLayerCount) ? i : -1;
            }
            return j.is_string() ? s.LayerOf(j.get<std::string>()) : -1;
        };
        for (const nlohmann::json& pair : *it) {
            if (!pair.is_array() || pair.size() != 2) return fail("\"ignoreCollisions\": each entry must be a pair of layers");
            const int a = layerOf(pair[0]), b = layerOf(pair[1]);
            if (a < 0 || b < 0)
                return fail("\"ignoreCollisions\": " + pair.dump() + " names a layer that does not exist");
            // Both directions are cleared to keep the table symmetric: [8, 9] clears bit 9 of
            // collides[8] and bit 8 of collides[9]. A pair such as [8, 8] stops a layer from
            // colliding with itself.
            s.collides[a] &= ~(1u << b);
            s.collides[b] &= ~(1u << a);
        }
    }
    if (auto it = json.find("sleep"); it != json.end()) {
        if (!it->is_object()) return fail("\"sleep\" must be {\"linear\": .., \"angular\": .., \"time\": ..}");
        for (auto k = it->begin(); k != it->end(); ++k) {
            float* target = k.key() == "linear" ? &s.sleep.linear
                            : k.key() == "angular" ? &s.sleep.angular
                            : k.key() == "time" ? &s.sleep.time
                                                : nullptr;
            if (!target) return fail("\"sleep\": unknown key \"" + k.key() + "\"");
            // The value is written before the sign is checked, which is harmless because a failure
            // discards s.
            if (!number(*k, *target) || *target < 0) return fail("\"sleep\": \"" + k.key() + "\" must be a number >= 0");
        }
    }
    return s;
}

std::optional<PhysicsSettings> PhysicsSettings::Load(const std::string& path, std::string* error) {
    std::string why;
    auto json = Assets::ReadJson(path, &why);
    if (!json) {
        if (error) *error = why;
        return std::nullopt;
    }
    auto settings = Parse(*json, &why);
    // Parse doesn't know which file it was given, so the path is added here; a read error above is
    // passed on unchanged.
    if (!settings && error) *error = path + ": " + why;
    return settings;
}

void PhysicsSettings::ApplyTo(PhysicsWorld& world) const {
    world.SetGravity(gravity);
    world.SetQueriesHitTriggers(queriesHitTriggers);
    world.SetSleepSettings(sleep);
    // Starting b at a visits each unordered pair once, including a layer with itself: 528 calls
    // for 32 layers. Colliding pairs are written too, so ignores set earlier on the world are
    // undone unless these settings list them.
    for (int a = 0; a < kLayerCount; ++a)
        for (int b = a; b < kLayerCount; ++b) world.SetLayersCollide(a, b, (collides[a] >> b) & 1u);
}

}  // namespace platform
