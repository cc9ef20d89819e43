/*
 * Gives each physics test a world of its own and short calls to fill it. A static object is a
 * single collider without a body, while a dynamic one takes two steps: Body creates it and Attach
 * gives it a shape. Box and Ball do both and return the body, so a test that needs the collider id
 * calls Attach itself or asks the world. Nothing moves until the world is stepped.
 */
#pragma once
// A small world with helpers to drop boxes, balls and a floor into it.
#include "platform/physics/physics_world.h"

#include <gtest/gtest.h>

namespace physics_test {

using namespace platform;

// Squared length, which saves the root; limits compared with it must be squared too.
inline float Length2(glm::vec3 v) { return glm::dot(v, v); }

class PhysicsFixture : public ::testing::Test {
protected:
    // The framework builds a new fixture for each test, so tests share no state. Cases looped over
    // inside one test do share it and have to call Clear.
    PhysicsWorld world;

    // A 20 x 1 x 20 static floor whose top is at y = 0.
    ColliderId Floor(int layer = 0, PhysicsMaterialDesc material = {}) {
        ColliderDesc d;
        d.pose.position = {0.0f, -0.5f, 0.0f};
        d.shape = ShapeDesc::Box({20.0f, 1.0f, 20.0f});
        d.layer = layer;
        d.material = material;
        return world.CreateCollider(d);
    }

    ColliderId StaticBox(glm::vec3 at, glm::vec3 size, int layer = 0, bool trigger = false) {
        ColliderDesc d;
        d.pose.position = at;
        d.shape = ShapeDesc::Box(size);
        d.layer = layer;
        d.trigger = trigger;
        return world.CreateCollider(d);
    }

    BodyId Body(glm::vec3 at, float mass = 1.0f, bool gravity = true) {
        BodyDesc b;
        b.pose.position = at;
        b.mass = mass;
        b.useGravity = gravity;
        return world.CreateBody(b);
    }

    // The offset is relative to the body, so several calls on one body build a compound.
    ColliderId Attach(BodyId body, ShapeDesc shape, glm::vec3 offset = glm::vec3(0.0f), int layer = 0,
                      bool trigger = false, PhysicsMaterialDesc material = {}) {
        ColliderDesc d;
        d.body = body;
        d.pose.position = offset;
        d.shape = std::move(shape);
        d.layer = layer;
        d.trigger = trigger;
        d.material = material;
        return world.CreateCollider(d);
    }

    // A dynamic unit box (or any size) at `at`.
    BodyId Box(glm::vec3 at, glm::vec3 size = glm::vec3(1.0f), float mass = 1.0f, int layer = 0) {
        BodyId b = Body(at, mass);
        Attach(b, ShapeDesc::Box(size), glm::vec3(0.0f), layer);
        return b;
    }

    BodyId Ball(glm::vec3 at, float radius = 0.5f, PhysicsMaterialDesc material = {}) {
        BodyId b = Body(at);
        Attach(b, ShapeDesc::Sphere(radius), glm::vec3(0.0f), 0, false, material);
        return b;
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step();
    }
};

}  // namespace physics_test
