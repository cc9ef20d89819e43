/*
 * Runs one particle emitter step by step. Simulate moves and expires the live particles first,
 * then works out which stretch of the loop the step covers, fires its bursts and emits its share
 * of the steady rate. Rate, bursts and direct Emit calls all end in EmitOne, which enforces the
 * particle limit. Random values come from one seeded generator, so changing the order of draws
 * changes the look of a seeded effect.
 */
#include "platform/render/particle_simulation.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/quaternion.hpp>

namespace platform {

namespace {
constexpr float kGravity = 9.81f;
}

ParticleSimulation::ParticleSimulation(ParticleSettings settings) : _random(settings.seed) {
    SetSettings(settings);
}

// Repairs the values the other methods rely on: a positive duration for the loop arithmetic, at
// least one start colour to pick from, and colour keys sorted by time for ColorOf. Live particles
// stay, but the random sequence starts over.
void ParticleSimulation::SetSettings(const ParticleSettings& settings) {
    _settings = settings;
    _settings.duration = std::max(_settings.duration, 0.01f);
    _settings.maxParticles = std::max(_settings.maxParticles, 0);
    if (_settings.startColors.empty()) _settings.startColors.push_back(glm::vec4(1.0f));
    std::sort(_settings.colorOverLife.begin(), _settings.colorOverLife.end(),
              [](const ColorKey& a, const ColorKey& b) { return a.time < b.time; });
    _random.seed(_settings.seed);
}

void ParticleSimulation::Play(bool withChildren) {
    // Calling Play while already emitting leaves the clock alone, though children are still asked
    // to play.
    if (!_emitting) {
        _time = 0.0f;
        _rateCarry = 0.0f;
        _justStarted = true;
    }
    _emitting = true;
    if (withChildren)
        for (auto* child : _children) child->Play(true);
}

void ParticleSimulation::Stop(bool withChildren) {
    _emitting = false;
    if (withChildren)
        for (auto* child : _children) child->Stop(true);
}

void ParticleSimulation::Clear(bool withChildren) {
    _particles.clear();
    if (withChildren)
        for (auto* child : _children) child->Clear(true);
}

// Children are held as plain pointers, so they must be removed before they are destroyed. Links
// must not form a loop, because Play, Stop and Clear follow them recursively.
void ParticleSimulation::AddChild(ParticleSimulation& child) {
    if (&child == this || std::find(_children.begin(), _children.end(), &child) != _children.end()) return;
    _children.push_back(&child);
}

void ParticleSimulation::RemoveChild(ParticleSimulation& child) { std::erase(_children, &child); }

float ParticleSimulation::Random(glm::vec2 range) {
    // A constant range draws nothing from the generator. Reversed ranges work too, because the
    // bounds are ordered below.
    if (range.x == range.y) return range.x;
    return std::uniform_real_distribution<float>(std::min(range.x, range.y), std::max(range.x, range.y))(_random);
}

void ParticleSimulation::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSimulation::EmitOne() {
    if (static_cast<int>(_particles.size()) >= _settings.maxParticles) return;
    const auto& s = _settings;
    Particle p;
    glm::vec3 localPosition(0.0f), localDirection(0.0f, 0.0f, 1.0f);
    const glm::vec3 axis = glm::length(s.direction) > 1e-6f ? glm::normalize(s.direction) : glm::vec3(0, 0, 1);
    if (s.shape == EmitShape::Sphere) {
        glm::vec3 d;
        // Draws points in a cube until one falls inside the unit ball, which fills the volume
        // evenly. Points almost at the centre are rejected because they give no usable direction.
        do {
            d = glm::vec3(Random({-1, 1}), Random({-1, 1}), Random({-1, 1}));
        } while (glm::dot(d, d) > 1.0f || glm::dot(d, d) < 1e-6f);
        localDirection = glm::normalize(d);
        localPosition = d * s.radius;
    } else {
        // A random direction inside the cone, and a start point on its base disc.
        const glm::quat toAxis = glm::rotation(glm::vec3(0, 0, 1), axis);
        const float spin = Random({0.0f, 6.2831853f});
        // The square root spreads start points evenly over the disc rather than crowding the
        // centre. The same value sets the tilt: a draw of 0.25 gives 0.5, so with radius 2 and
        // angle 30 the particle starts 1 from the axis, tilted 15 degrees.
        const float spread = std::sqrt(Random({0.0f, 1.0f}));
        const float tilt = glm::radians(s.angle) * spread;
        localDirection = toAxis * glm::vec3(std::sin(tilt) * std::cos(spin), std::sin(tilt) * std::sin(spin),
                                            std::cos(tilt));
        localPosition = toAxis * glm::vec3(std::cos(spin), std::sin(spin), 0.0f) * (spread * s.radius);
    }
    const float speed = Random(s.startSpeed);
    if (s.worldSpace) {
        p.position = glm::vec3(_emitterToWorld * glm::vec4(localPosition, 1.0f));
        // Normalizing after the transform keeps emitter scale out of the speed, although it still
        // affects the start position.
        p.velocity = glm::normalize(glm::mat3(_emitterToWorld) * localDirection) * speed;
    } else {
        p.position = localPosition;
        p.velocity = localDirection * speed;
    }
    const auto pick = std::uniform_int_distribution<size_t>(0, s.startColors.size() - 1)(_random);
    p.startColor = s.startColors[pick];
    p.startSize = Random(s.startSize);
    p.rotation = Random(s.startRotation);
    p.angularVelocity = Random(s.angularVelocity);
    // Keeps the age / lifetime divisions in ColorOf and SizeOf away from zero.
    p.lifetime = std::max(Random(s.startLifetime), 1e-3f);
    _particles.push_back(p);
}

void ParticleSimulation::FireBursts(float from, float to, bool includeFrom) {
    // Every burst cycle whose time lies in (from, to]; [from, to] right after a start.
    for (const auto& burst : _settings.bursts)
        for (int c = 0; c < std::max(burst.cycles, 1); ++c) {
            const float t = burst.time + c * burst.interval;
            if ((t > from || (includeFrom && t >= from)) && t <= to) Emit(burst.count);
        }
}

void ParticleSimulation::Simulate(float dt, const glm::mat4& emitterToWorld) {
    _emitterToWorld = emitterToWorld;
    dt = std::max(dt, 0.0f);

    // Age and move the live particles.
    const float dragFactor = std::max(0.0f, 1.0f - _settings.drag * dt);
    const glm::vec3 gravity(0.0f, -kGravity * _settings.gravity, 0.0f);
    // Runs even after Stop, so remaining particles finish their lives. Particles emitted later in
    // this call are not moved until the next step.
    for (auto& p : _particles) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * dragFactor;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!_emitting) return;
    const float duration = _settings.duration;
    float from = _time;
    float to = _time + dt;
    float emitTime = dt;
    bool includeFrom = _justStarted;
    _justStarted = false;
    // A step across the loop end is split in two. With duration 5, time 4.9 and dt 0.2, bursts up
    // to 5 fire first, then those from 0 to 0.1.
    if (to >= duration && _settings.looping) {
        FireBursts(from, duration, includeFrom);
        from = 0.0f;
        to = std::fmod(to, duration);
        includeFrom = true;  // bursts at time 0 fire again in the new loop
    } else if (to >= duration) {
        // Without looping, only the time left counts: the same step emits for 0.1 seconds.
        emitTime = duration - from;
        to = duration;
    }
    FireBursts(from, to, includeFrom);
    // The fraction is carried over so low rates still emit. At rate 10 and 60 steps a second, each
    // step adds about 0.17, which makes one particle roughly every sixth step.
    _rateCarry += _settings.rate * emitTime;
    const int count = static_cast<int>(_rateCarry);
    _rateCarry -= count;
    Emit(count);
    _time = to;
    if (!_settings.looping && _time >= duration) _emitting = false;
}

glm::vec4 ParticleSimulation::ColorOf(const Particle& p) const {
    const auto& keys = _settings.colorOverLife;
    if (keys.empty()) return p.startColor;
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    if (t <= keys.front().time) return p.startColor * keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            // Keys at 0.2 and 0.6 with t = 0.3 give f = 0.25. Keys at practically the same time
            // would divide by zero, so the later one is taken.
            const float f = span > 1e-6f ? (t - keys[i - 1].time) / span : 1.0f;
            return p.startColor * glm::mix(keys[i - 1].color, keys[i].color, f);
        }
    return p.startColor * keys.back().color;
}

float ParticleSimulation::SizeOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return p.startSize * glm::mix(_settings.sizeOverLife.x, _settings.sizeOverLife.y, t);
}

glm::vec3 ParticleSimulation::WorldPositionOf(const Particle& p) const {
    // Local particles use the matrix last stored by Simulate or EmitFrom, so they follow the
    // emitter.
    return _settings.worldSpace ? p.position : glm::vec3(_emitterToWorld * glm::vec4(p.position, 1.0f));
}

}  // namespace platform
