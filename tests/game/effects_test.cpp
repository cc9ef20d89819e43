/*
 * Drives bombs, glass, vortices and knocks in small JSON scenes and checks what the effects object
 * does in answer. Each scene carries the same effects object; a test then sets a body moving, or
 * calls the component itself, and runs some frames. Results are read back from the captured event
 * stream, where effects and sounds are separate kinds of event, so silence can be checked apart
 * from the visuals. Particle counts and event positions back up the event lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/effects/level_effects.h"
#include "platform/audio/audio_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "tests/game/level_objects_fixture.h"

using namespace platform;

namespace {

class LevelEffectsTest : public play_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
    }
    // Muting is static state that outlives a scene, so it is put back here; otherwise a muted last
    // row would silence the tests that follow.
    void TearDown() override {
        AudioSystem::SetMuted(false);
        GameFixture::TearDown();
    }
    // Keeps capture order and repeats, so a match with a one-element list also proves that nothing
    // played twice. Clips come by bare name: assets/sounds/glass.wav is reported as glass.
    static std::vector<std::string> Sounds() {
        std::vector<std::string> clips;
        for (const auto& e : EventStream::Captured())
            if (e.value("kind", "") == "sound") clips.push_back(e.value("clip", ""));
        return clips;
    }
    static std::vector<std::string> Effects() {
        std::vector<std::string> kinds;
        for (const auto& e : EventStream::Captured())
            if (e.value("kind", "") == "effect") kinds.push_back(e.value("effect", ""));
        return kinds;
    }
};

// The game scene's effects object: a particle system and a sound per effect.
const char* kEffects = R"(
  {"id": 50, "name": "Effects", "components": [{"type": "LevelEffects", "_flash": 51, "_debris": 52, "_shards": 53,
     "_vortexBurst": 54, "_explosionAudio": 55, "_glassAudio": 56, "_vortexAudio": 57, "_knockAudio": 58}],
   "children": [
     {"id": 51, "name": "Flash", "components": [{"type": "ParticleSystem", "_playOnAwake": false, "_rate": 0}]},
     {"id": 52, "name": "Debris", "components": [{"type": "ParticleSystem", "_playOnAwake": false, "_rate": 0}]},
     {"id": 53, "name": "Shards", "components": [{"type": "ParticleSystem", "_playOnAwake": false, "_rate": 0}]},
     {"id": 54, "name": "Burst", "components": [{"type": "ParticleSystem", "_playOnAwake": false, "_rate": 0}]},
     {"id": 55, "name": "S1", "components": [{"type": "AudioSource", "_clip": "assets/sounds/explosion.wav"}]},
     {"id": 56, "name": "S2", "components": [{"type": "AudioSource", "_clip": "assets/sounds/glass.wav"}]},
     {"id": 57, "name": "S3", "components": [{"type": "AudioSource", "_clip": "assets/sounds/vortex.wav"}]},
     {"id": 58, "name": "S4", "components": [{"type": "AudioSource", "_clip": "assets/sounds/knock.wav"}]}]})";

// A ball flying into `target` at the origin, with a loose block behind it.
std::string HitScene(const char* target) {
    // The target text is pasted into an open component list after a Rigidbody and a BoxCollider,
    // so it must be complete component objects with no trailing comma. Its _body is 2 because that
    // is the id the target gets here.
    return std::string(R"({"objects": [)") + kEffects + R"(,
      {"id": 1, "name": "Ball", "tag": "Ball", "transform": {"position": [0, 0, -3]},
       "components": [{"type": "Rigidbody", "_useGravity": false}, {"type": "SphereCollider", "_radius": 0.5}]},
      {"id": 2, "name": "Target", "components": [{"type": "Rigidbody", "_useGravity": false}, {"type": "BoxCollider"},
         )" + target + R"(]}]})";
}

}  // namespace

TEST_F(LevelEffectsTest, BombAndGlassShowTheirParticlesAndPlayTheirSoundUnlessSoundIsOff) {
    struct Row {
        const char* what;
        const char* target;
        bool muted;
        const char* effect;
        const char* clip;  // nullptr: no sound at all
        const char* particles;
    };
    // The muted rows expect the same effect and particles as the rows with sound; the missing
    // sound event is the one difference.
    const Row rows[] = {
        {"a bomb", R"({"type": "BombEntity", "_body": 2})", false, "explosion", "explosion", "Effects/Debris"},
        {"glass", R"({"type": "DestroyOnBallHitEntity", "_body": 2})", false, "shatter", "glass", "Effects/Shards"},
        {"a bomb with sound off", R"({"type": "BombEntity", "_body": 2})", true, "explosion", nullptr, "Effects/Debris"},
        {"glass with sound off", R"({"type": "DestroyOnBallHitEntity", "_body": 2})", true, "shatter", nullptr,
         "Effects/Shards"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The checks below compare whole event lists, so each row has to start without the events
        // and objects of the row before.
        ResetWorld();
        AudioSystem::SetMuted(row.muted);
        Scene* scene = Load("hit", HitScene(row.target));
        Frames(1);
        // At 10 units a second, 20 frames of 1/60 s carry the ball about 3.3 units, enough to
        // reach the target from z = -3.
        Find(scene, "Ball")->GetComponent<Rigidbody>()->SetVelocity({0, 0, 10});
        Frames(20);
        EXPECT_EQ(Effects(), std::vector<std::string>{row.effect});
        // The scene's particle systems neither play on awake nor emit by rate, so a count above
        // zero must come from the effect.
        EXPECT_GT(Find(scene, row.particles)->GetComponent<ParticleSystem>()->ParticleCount(), 0);
        if (row.clip) EXPECT_EQ(Sounds(), std::vector<std::string>{row.clip});
        else EXPECT_TRUE(Sounds().empty());
    }
}

TEST_F(LevelEffectsTest, AVortexBurstsWhereItThrowsAnObjectOut) {
    Scene* scene = Load("vortex", std::string(R"({"objects": [)") + kEffects + R"(,
      {"id": 1, "name": "A", "components": [{"type": "Rigidbody", "_isKinematic": true},
         {"type": "BoxCollider", "_isTrigger": true, "_size": [2, 2, 2]},
         {"type": "VortexEntity", "_body": 1, "_connectedVortex": 2, "_outForce": 3}]},
      {"id": 2, "name": "B", "transform": {"position": [20, 0, 0]}, "components": [{"type": "Rigidbody", "_isKinematic": true},
         {"type": "BoxCollider", "_isTrigger": true, "_size": [2, 2, 2]},
         {"type": "VortexEntity", "_body": 2, "_outDirection": 3, "_outForce": 7}]},
      {"id": 3, "name": "ExitB", "transform": {"position": [20, 5, 8]}},
      {"id": 9, "name": "Piece", "transform": {"position": [0, 0, -3]},
       "components": [{"type": "Rigidbody", "_useGravity": false}, {"type": "SphereCollider", "_radius": 0.25},
                      {"type": "Entity", "_body": 9}]}]})");
    Frames(1);
    // The piece starts 3 units from A, whose trigger reaches out to z = -1. At 15 units a second
    // it could cover 5 units in the 20 frames, so it enters well before they end.
    Find(scene, "Piece")->GetComponent<Rigidbody>()->SetVelocity({0, 0, 15});
    Frames(20);
    EXPECT_EQ(Effects(), std::vector<std::string>{"vortex"});
    EXPECT_EQ(Sounds(), std::vector<std::string>{"vortex"});
    const auto& e = EventStream::Captured();
    for (const auto& ev : e)
        if (ev.value("kind", "") == "effect") {
            // A stands at x = 0, while B and ExitB are both at x = 20, so x alone tells the way
            // out from the way in. The default of 0 makes an event without a position fail too.
            EXPECT_FLOAT_EQ(ev.value("x", 0.0f), 20.0f) << "at the exit";
        }
}

TEST_F(LevelEffectsTest, KnocksNeedSpeedAndAreSpacedSoACollapseDoesNotRoar) {
    Scene* scene = Load("knocks", std::string(R"({"objects": [)") + kEffects + "]}");
    Frames(1);
    LevelEffects& effects = *Find(scene, "Effects")->GetComponent<LevelEffects>();
    effects.Knock(0.5f);  // a touch, not a knock
    effects.Knock(4.0f);
    effects.Knock(4.0f);  // same frame: spaced out
    // Even a harder knock does not break through the spacing: of the four calls in this frame,
    // just the first 4.0 is heard.
    effects.Knock(9.0f);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"knock"});
    // The frames must run between the calls, as the spacing goes by time and not by the number of
    // knocks. The total of 2 below counts the earlier knock as well.
    Frames(12);  // 0.2 s later
    effects.Knock(4.0f);
    EXPECT_EQ(Sounds().size(), 2u);
}
