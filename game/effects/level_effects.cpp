/*
 * Turns each effect call into an event, then a particle burst and usually a sound. The event does
 * not depend on the scene references, so it goes out even where a particle system or audio source
 * is unset. Knock works apart from the rest: it sends no event and is limited by speed and time.
 */
#include "game/effects/level_effects.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/core/event_stream.h"
#include "platform/time/time.h"
#include "platform/render/particle_system.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/field_visitor.h"

using namespace platform;

namespace {
void Burst(const Ref<ParticleSystem>& system, const glm::vec3& at, int count) {
    if (ParticleSystem* s = system.GetOrNull()) s->EmitAt(at, count);
}

void Sound(const Ref<AudioSource>& source) {
    if (AudioSource* s = source.GetOrNull()) s->Play();
}
}  // namespace

void LevelEffects::Awake() { Instance = Ref<LevelEffects>(this); }

void LevelEffects::OnDestroy() {
    // Only the current holder clears Instance; if another object has woken since and taken it
    // over, that one stays reachable.
    if (Instance.GetOrNull() == this) Instance = {};
}

void LevelEffects::Emit(const char* effect, const glm::vec3& at) {
    EventStream::Emit("effect", {{"effect", effect}, {"x", at.x}, {"y", at.y}, {"z", at.z}});
}

void LevelEffects::Explosion(const glm::vec3& at) {
    Emit("explosion", at);
    Burst(_flash, at, _flashCount);
    Burst(_debris, at, _debrisCount);
    Sound(_explosionAudio);
}

void LevelEffects::Shatter(const glm::vec3& at) {
    Emit("shatter", at);
    Burst(_shards, at, _shardCount);
    Sound(_glassAudio);
}

void LevelEffects::VortexBurst(const glm::vec3& at) {
    Emit("vortex", at);
    Burst(_vortexBurst, at, _burstCount);
    Sound(_vortexAudio);
}

void LevelEffects::Hit(const glm::vec3& at) {
    Emit("hit", at);
    Burst(_hitSparks, at, _hitCount);
}

void LevelEffects::Knock(float relativeSpeed) {
    if (relativeSpeed < _knockMinSpeed) return;
    const double now = Time::GameTime();
    if (now - _lastKnock < _knockInterval) return;
    // Only an accepted knock restarts the interval, so a steady stream of knocks still sounds at
    // intervals instead of being held silent.
    _lastKnock = now;
    // With a threshold of 1.5, a speed of 1.5 plays at 0.3, 3.75 at 0.65, and 6 or more at 1.
    if (AudioSource* s = _knockAudio.GetOrNull()) {
        // Harder knocks are louder, up to the source's full volume at four times the threshold.
        s->SetVolume(std::min(1.0f, 0.3f + 0.7f * (relativeSpeed - _knockMinSpeed) / (3.0f * _knockMinSpeed)));
        s->Play();
    }
}

void LevelEffects::VisitFields(FieldVisitor& v) {
    v("_flash", _flash);
    v("_debris", _debris);
    v("_shards", _shards);
    v("_vortexBurst", _vortexBurst);
    v("_hitSparks", _hitSparks);
    v("_explosionAudio", _explosionAudio);
    v("_glassAudio", _glassAudio);
    v("_vortexAudio", _vortexAudio);
    v("_knockAudio", _knockAudio);
    v("_flashCount", _flashCount);
    v("_debrisCount", _debrisCount);
    v("_shardCount", _shardCount);
    v("_burstCount", _burstCount);
    v("_hitCount", _hitCount);
    v("_knockMinSpeed", _knockMinSpeed);
    v("_knockInterval", _knockInterval);
}

namespace {
const platform::ComponentRegistrar<LevelEffects> kLevelEffects("LevelEffects");
}  // namespace
