#pragma once
// What one frame draws: mesh instances, the directional light, ambient light
// and particle systems. Pointers are borrowed for the frame only.
#include <glm/glm.hpp>
#include <optional>
#include <vector>

namespace platform {

class Mesh;
class Material;
class ParticleSimulation;

struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    glm::mat4 matrix{1.0f};  // object to world
    int subMesh = -1;        // -1 draws every sub-mesh
    bool castShadows = true;
    bool receiveShadows = true;
};

struct DirectionalLightData {
    glm::vec3 direction{0.3f, -1.0f, 0.5f};  // the way the light travels
    glm::vec3 color{1.0f};
    float intensity = 1.0f;
    bool shadows = true;
    float shadowStrength = 1.0f;  // 0 = no darkening .. 1 = full
};

struct ParticleDraw {
    const ParticleSimulation* simulation = nullptr;
    const Material* material = nullptr;  // nullptr = plain white particles
};

struct RenderScene {
    std::vector<DrawItem> items;
    std::optional<DirectionalLightData> light;
    glm::vec3 ambient{0.35f, 0.38f, 0.45f};
    std::vector<ParticleDraw> particles;

    void Clear() {
        items.clear();
        light.reset();
        particles.clear();
    }
};

}  // namespace platform
