#pragma once
// PhysicsSettings: assets/settings/physics.json.
//
//   {
//     "gravity": [0, -9.81, 0],
//     "queriesHitTriggers": true,
//     "layers": {"0": "Default", "2": "Ignore Raycast", "8": "Ball"},
//     "ignoreCollisions": [["Ball", "Ignore Raycast"], [8, 9]],
//     "sleep": {"linear": 0.05, "angular": 0.05, "time": 1.0}
//   }
//
// Every layer pair collides unless listed in "ignoreCollisions" (by name or number).
#include "platform/physics/physics_world.h"

#include <array>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace platform {

struct PhysicsSettings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    std::array<std::string, kLayerCount> layerNames{};  // Default, TransparentFX, Ignore Raycast, … until changed
    std::array<uint32_t, kLayerCount> collides{};       // bit b of collides[a]: layers a and b collide
    SleepSettings sleep;

    PhysicsSettings();  // the defaults: named layers 0..5, everything collides
    static constexpr const char* kPath = "assets/settings/physics.json";
    // Reads the file; nullopt (and `error` naming the file and key) when it is malformed.
    static std::optional<PhysicsSettings> Load(const std::string& path = kPath, std::string* error = nullptr);
    static std::optional<PhysicsSettings> Parse(const nlohmann::json& json, std::string* error = nullptr);
    void ApplyTo(PhysicsWorld& world) const;
    int LayerOf(const std::string& name) const;  // -1 when no layer has that name
};

}  // namespace platform
