#pragma once
// A CPU particle system: emission rate and bursts, lifetime, speed, gravity,
// colour and size over life, child systems that play, stop and clear with it.
// The renderer draws the particles as camera-facing quads.
//   sim.Play();  every frame: sim.Simulate(dt, emitterToWorld);  sim.Stop();
#include <glm/glm.hpp>
#include <cstdint>
#include <random>
#include <vector>

namespace platform {

struct ParticleBurst {
    float time = 0.0f;      // seconds after the start of each loop
    int count = 10;
    int cycles = 1;         // how many times it fires per loop
    float interval = 0.1f;  // seconds between cycles
};

struct ColorKey {
    float time = 0.0f;  // 0 at birth .. 1 at death
    glm::vec4 color{1.0f};
};

enum class EmitShape { Cone, Sphere };

struct ParticleSettings {
    float duration = 5.0f;  // seconds of one loop
    bool looping = true;
    glm::vec2 startLifetime{5.0f, 5.0f};  // random between x and y
    glm::vec2 startSpeed{5.0f, 5.0f};
    glm::vec2 startSize{1.0f, 1.0f};
    glm::vec2 startRotation{0.0f, 0.0f};    // degrees about the view axis
    glm::vec2 angularVelocity{0.0f, 0.0f};  // degrees per second
    std::vector<glm::vec4> startColors{glm::vec4(1.0f)};  // one picked at random per particle
    float gravity = 0.0f;  // multiples of 9.81 m/s^2 downwards
    float drag = 0.0f;     // fraction of velocity lost per second
    float rate = 10.0f;    // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    std::vector<ColorKey> colorOverLife;  // multiplies the start colour; empty = none
    glm::vec2 sizeOverLife{1.0f, 1.0f};   // size factor at birth and at death
    EmitShape shape = EmitShape::Cone;
    float radius = 0.0f;    // cone base or sphere radius
    float angle = 25.0f;    // cone half-angle, degrees
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // cone axis in the emitter's space
    int maxParticles = 1000;
    bool worldSpace = true;  // particles stay behind when the emitter moves
    uint32_t seed = 1;
};

struct Particle {
    glm::vec3 position{0.0f};  // world space, or emitter space when !worldSpace
    glm::vec3 velocity{0.0f};
    glm::vec4 startColor{1.0f};
    float startSize = 1.0f;
    float rotation = 0.0f;  // degrees
    float angularVelocity = 0.0f;
    float age = 0.0f;
    float lifetime = 1.0f;
};

class ParticleSimulation {
public:
    explicit ParticleSimulation(ParticleSettings settings = {});

    const ParticleSettings& Settings() const { return _settings; }
    void SetSettings(const ParticleSettings& settings);

    // Starts (or restarts after Stop) emission from the start of a loop.
    void Play(bool withChildren = true);
    // Stops emitting; live particles finish their lives.
    void Stop(bool withChildren = true);
    // Removes every live particle (emission state is kept).
    void Clear(bool withChildren = true);
    // Emits `count` particles now, whether playing or not.
    void Emit(int count);
    // Emits `count` particles from `emitterToWorld` (kept for the next emissions until a step).
    void EmitFrom(const glm::mat4& emitterToWorld, int count) {
        _emitterToWorld = emitterToWorld;
        Emit(count);
    }

    bool IsEmitting() const { return _emitting; }
    bool IsPlaying() const { return _emitting || !_particles.empty(); }
    float Time() const { return _time; }  // seconds into the current loop

    // Advances this system only (children are simulated by their owners).
    void Simulate(float dt, const glm::mat4& emitterToWorld);

    void AddChild(ParticleSimulation& child);
    void RemoveChild(ParticleSimulation& child);
    const std::vector<ParticleSimulation*>& Children() const { return _children; }

    const std::vector<Particle>& Particles() const { return _particles; }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    glm::vec4 ColorOf(const Particle& p) const;     // start colour x colour over life
    float SizeOf(const Particle& p) const;          // start size x size over life
    glm::vec3 WorldPositionOf(const Particle& p) const;
    const glm::mat4& EmitterToWorld() const { return _emitterToWorld; }

private:
    void EmitOne();
    void FireBursts(float from, float to, bool includeFrom);
    float Random(glm::vec2 range);

    ParticleSettings _settings;
    std::vector<Particle> _particles;
    std::vector<ParticleSimulation*> _children;
    std::mt19937 _random;
    glm::mat4 _emitterToWorld{1.0f};
    float _time = 0.0f;
    float _rateCarry = 0.0f;
    bool _emitting = false;
    bool _justStarted = false;
};

}  // namespace platform
