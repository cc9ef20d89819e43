#pragma once
// ParticleSystem component: a CPU particle system at its transform, drawn as
// camera-facing quads. Particle systems on child objects are its children:
// Play / Stop / Clear reach them too unless withChildren is false.
//   confetti->Play();
// Scene fields: _playOnAwake, _duration, _looping, _startLifetime, _startSpeed,
// _startSize, _startRotation, _angularVelocity (each [min, max]), _startColors
// (list), _gravity, _drag, _rate, _bursts ([{"time", "count", "cycles", "interval"}]),
// _colorOverLife ([{"time", "color"}]), _sizeOverLife ([birth, death]),
// _shape ("Cone" | "Sphere"), _radius, _angle, _direction, _maxParticles,
// _worldSpace, _seed, _useUnscaledTime, _material (shader "Particle").
#include <memory>
#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/render/particle_simulation.h"
#include "platform/scene/field_visitor.h"

namespace platform {

class Material;

template <>
struct FieldCodec<ParticleBurst> {
    static void Read(const nlohmann::json& j, ParticleBurst& v, ReadContext& ctx);
    static nlohmann::json Write(const ParticleBurst& v);
};

template <>
struct FieldCodec<ColorKey> {
    static void Read(const nlohmann::json& j, ColorKey& v, ReadContext& ctx);
    static nlohmann::json Write(const ColorKey& v);
};

class ParticleSystem : public Component {
public:
    static const std::vector<ParticleSystem*>& All();  // enabled systems

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count) { _simulation.Emit(count); }
    // Emits `count` particles as if the system stood at `worldPosition` (one system serves many places).
    void EmitAt(const glm::vec3& worldPosition, int count);
    bool IsPlaying() const { return _simulation.IsPlaying(); }
    bool IsEmitting() const { return _simulation.IsEmitting(); }
    int ParticleCount() const { return _simulation.ParticleCount(); }

    const ParticleSimulation& Simulation() const { return _simulation; }
    // Settings as read from the fields; changing them takes effect at once.
    const ParticleSettings& Settings() const { return _simulation.Settings(); }
    void SetSettings(const ParticleSettings& settings) { _simulation.SetSettings(settings); }
    const std::shared_ptr<Material>& GetMaterial() const { return _material; }
    void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;
    void DumpState(nlohmann::json& out) const override;

private:
    std::vector<ParticleSystem*> ChildSystems() const;
    void ApplyFields();

    bool _playOnAwake = true;
    float _duration = 5.0f;
    bool _looping = true;
    glm::vec2 _startLifetime{5.0f, 5.0f};
    glm::vec2 _startSpeed{5.0f, 5.0f};
    glm::vec2 _startSize{1.0f, 1.0f};
    glm::vec2 _startRotation{0.0f, 0.0f};
    glm::vec2 _angularVelocity{0.0f, 0.0f};
    std::vector<Color> _startColors{Color()};
    float _gravity = 0.0f;
    float _drag = 0.0f;
    float _rate = 10.0f;
    std::vector<ParticleBurst> _bursts;
    std::vector<ColorKey> _colorOverLife;
    glm::vec2 _sizeOverLife{1.0f, 1.0f};
    std::string _shape = "Cone";
    float _radius = 0.0f;
    float _angle = 25.0f;
    glm::vec3 _direction{0.0f, 0.0f, 1.0f};
    int _maxParticles = 1000;
    bool _worldSpace = true;
    int _seed = 1;
    bool _useUnscaledTime = false;
    std::shared_ptr<Material> _material;
    ParticleSimulation _simulation;
};

}  // namespace platform
