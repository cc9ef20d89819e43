#pragma once
// LevelEffects: what the player sees and hears when a level object acts. One
// of it sits in the game scene; level objects call it through Instance (none
// in a bare test scene, and then nothing shows). Each effect is also an
// "effect" event {"effect", "x", "y", "z"} on the events stream; its sound
// goes through the audio system, so the sound setting mutes it.
//
// Knocks (a level object hitting another or the pedestal) need a relative
// speed of _knockMinSpeed and play at most once per _knockInterval seconds,
// so a collapsing tower clicks instead of roaring.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {
class AudioSource;
class ParticleSystem;
}  // namespace platform

class LevelEffects : public platform::Component {
public:
    static inline platform::Ref<LevelEffects> Instance;

    void Explosion(const glm::vec3& at);    // flash, debris and the blast sound
    void Shatter(const glm::vec3& at);      // glass shards and their sound
    void VortexBurst(const glm::vec3& at);  // a vortex throwing an object out
    void Hit(const glm::vec3& at);          // the ball's first contact: sparks and dust
    void Knock(float relativeSpeed);

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    void Emit(const char* effect, const glm::vec3& at);

    platform::Ref<platform::ParticleSystem> _flash;
    platform::Ref<platform::ParticleSystem> _debris;
    platform::Ref<platform::ParticleSystem> _shards;
    platform::Ref<platform::ParticleSystem> _vortexBurst;
    platform::Ref<platform::ParticleSystem> _hitSparks;
    platform::Ref<platform::AudioSource> _explosionAudio;
    platform::Ref<platform::AudioSource> _glassAudio;
    platform::Ref<platform::AudioSource> _vortexAudio;
    platform::Ref<platform::AudioSource> _knockAudio;
    int _flashCount = 4;
    int _debrisCount = 48;
    int _shardCount = 36;
    int _burstCount = 28;
    int _hitCount = 36;
    float _knockMinSpeed = 1.5f;
    float _knockInterval = 0.15f;
    double _lastKnock = -1e9;
};

