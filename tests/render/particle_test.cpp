/*
 * Tests the particle simulation by numbers alone, without drawing. Advance feeds it fixed steps,
 * and the tests then read the particle count, the emitting and playing states, or a single
 * particle. Emission ends before playback does: a simulation keeps playing until its last particle
 * has died.
 */
#include <gtest/gtest.h>

#include "platform/render/particle_simulation.h"

using namespace platform;

namespace {
// Each burst holds a start time, a count, a number of cycles and the gap between them: 30
// particles once at 0 s, then 10 at 0.5 s and 10 more at 0.7 s. Fixed speed and lifetime and a
// zero angle take out the randomness.
ParticleSettings Confetti() {
    ParticleSettings s;
    s.looping = false;
    s.duration = 1.0f;
    s.rate = 0.0f;
    s.bursts = {{0.0f, 30, 1, 0.1f}, {0.5f, 10, 2, 0.2f}};
    s.startLifetime = {2.0f, 2.0f};
    s.startSpeed = {4.0f, 4.0f};
    s.direction = {0, 1, 0};
    s.angle = 0.0f;
    return s;
}

void Advance(ParticleSimulation& sim, float seconds, float dt = 0.02f) {
    // The small margin stops rounding in the summed time from adding an extra step; 0.5 s makes 25
    // steps of 0.02 s.
    for (float t = 0; t < seconds - 1e-4f; t += dt) sim.Simulate(dt, glm::mat4(1.0f));
}
}  // namespace

TEST(ParticleSimulation, BurstsFireOnceEachCycleAndParticlesDie) {
    ParticleSimulation sim(Confetti());
    sim.Play();
    Advance(sim, 0.02f);
    EXPECT_EQ(sim.ParticleCount(), 30);   // the burst at 0 fires in the first step
    Advance(sim, 0.5f);
    EXPECT_EQ(sim.ParticleCount(), 40);   // 0.5 s
    Advance(sim, 0.5f);
    EXPECT_EQ(sim.ParticleCount(), 50);   // 0.7 s; the 1 s loop is over
    // Emission is over after 1 s without looping, but living particles keep the simulation
    // playing.
    EXPECT_FALSE(sim.IsEmitting());
    EXPECT_TRUE(sim.IsPlaying());
    // Now at 4.02 s; the last burst, from 0.7 s, died at about 2.7 s.
    Advance(sim, 3.0f);
    EXPECT_EQ(sim.ParticleCount(), 0);    // 2 s lifetime
    EXPECT_FALSE(sim.IsPlaying());
}

TEST(ParticleSimulation, RateGravityAndColourOverLife) {
    ParticleSettings s;
    s.rate = 50.0f;
    s.startLifetime = {10.0f, 10.0f};
    s.startSpeed = {5.0f, 5.0f};
    s.direction = {0, 1, 0};
    s.angle = 0.0f;
    s.gravity = 1.0f;
    s.colorOverLife = {{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}};
    ParticleSimulation sim(s);
    sim.Play();
    Advance(sim, 1.0f);
    // 50 per second over 1 s; one more or less may fall on the edge of a step.
    EXPECT_NEAR(sim.ParticleCount(), 50, 1);
    // With a lifetime of 10 s nothing has died yet, so the front particle is the first one
    // emitted, about 1 s old.
    const Particle& oldest = sim.Particles().front();
    // Gravity 1 means one times 9.81, so at an age of 1 s the speed is 5 - 9.81 = -4.81.
    EXPECT_NEAR(oldest.velocity.y, 5.0f - 9.81f * oldest.age, 0.05f);
    // The alpha keys fall from 1 to 0 over the whole life: at 1 s of 10 the alpha is 0.9.
    EXPECT_NEAR(sim.ColorOf(oldest).a, 1.0f - oldest.age / 10.0f, 1e-4f);
}

TEST(ParticleSimulation, StopClearAndPlayReachChildren) {
    ParticleSettings s = Confetti();
    ParticleSimulation parent(s), child(s);
    parent.AddChild(child);
    parent.Play(true);
    EXPECT_TRUE(child.IsEmitting());
    // Each simulation is stepped on its own; the test relies on the link only for Play, Stop and
    // Clear.
    Advance(parent, 0.1f);
    Advance(child, 0.1f);
    parent.Stop(true);
    EXPECT_FALSE(child.IsEmitting());
    // Only the burst at 0 s has fired after 0.1 s.
    EXPECT_EQ(child.ParticleCount(), 30);  // stopping keeps what is alive
    parent.Clear(true);
    EXPECT_EQ(parent.ParticleCount(), 0);
    EXPECT_EQ(child.ParticleCount(), 0);
    // With false the call stays with the parent, so the child remains stopped.
    parent.Play(false);
    EXPECT_FALSE(child.IsEmitting());
}
