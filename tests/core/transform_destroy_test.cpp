/*
 * Checks two things on scene objects: a Destroy with a delay, which counts scaled game time, and
 * LookAt, which turns a transform so that its forward axis meets a point in world space. The first
 * test steps time in frames of 0.1 s and looks at which Refs have died; the second compares
 * directions within a small tolerance.
 */
#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

using namespace platform;

namespace {

struct Tagged : Component {};

class TransformDestroyTest : public test::EngineTest {};

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(glm::distance(a, b), 0.0f, 1e-4f) << a.x << " " << a.y << " " << a.z;
}

}  // namespace

TEST_F(TransformDestroyTest, DestroyAfterADelayOfGameTime) {
    EmptyScene();
    Ref<GameObject> later = GameObject::Create("Later");
    Ref<GameObject> paused = GameObject::Create("Paused");
    Ref<GameObject> now = GameObject::Create("Now");
    Ref<Tagged> part = later->AddComponent<Tagged>();
    // The delays of 0.5, 0.25 and 0 s run out after five frames, three frames and one frame of 0.1
    // s.
    Destroy(later.Get(), 0.5);
    Destroy(part.Get(), 0.25);
    Destroy(now.Get(), 0);
    Frames(1, 0.1);
    EXPECT_FALSE(now);
    EXPECT_TRUE(later);
    Frames(2, 0.1);
    EXPECT_FALSE(part) << "0.3 s have passed";
    EXPECT_TRUE(later);
    Frames(2, 0.1);
    EXPECT_FALSE(later);

    Time::SetScale(0);
    Destroy(paused.Get(), 0.1);
    // Five frames add 0.5 s of real time but no game time, so the delay of 0.1 s does not move.
    Frames(5, 0.1);
    EXPECT_TRUE(paused) << "game time stands still";
    Time::SetScale(1);
    Frames(2, 0.1);
    EXPECT_FALSE(paused);
}

TEST_F(TransformDestroyTest, LookAtTurnsForwardToTheTarget) {
    EmptyScene();
    Transform& t = GameObject::Create("Eye")->GetTransform();
    GameObject* parent = GameObject::Create("Parent");
    // With a turned parent, local and world rotation differ, so a LookAt that set the local one
    // would fail.
    parent->GetTransform().SetEulerAngles({0, 90, 0});
    t.SetParent(&parent->GetTransform());
    t.SetPosition({1, 1, 1});
    struct Case {
        glm::vec3 target, forward, up;
    };
    // The direction is target minus (1, 1, 1). In the last row that is (1, 1, 0), and up is the
    // part of the world's up at right angles to it, (-1, 1, 0), brought to length 1.
    const Case cases[] = {
        {{5, 1, 1}, {1, 0, 0}, {0, 1, 0}},
        {{1, 1, -3}, {0, 0, -1}, {0, 1, 0}},
        {{2, 2, 1}, glm::normalize(glm::vec3(1, 1, 0)), glm::normalize(glm::vec3(-1, 1, 0))},
    };
    for (const Case& c : cases) {
        t.LookAt(c.target);
        ExpectNear(t.Forward(), c.forward);
        ExpectNear(t.Up(), c.up);
    }
    // Forward is parallel to the usual up axis here, so up alone cannot fix the roll.
    t.LookAt(glm::vec3(1, 9, 1));  // straight up: still a valid turn
    ExpectNear(t.Forward(), {0, 1, 0});
    const glm::quat before = t.Rotation();
    // The direction has no length, so the rotation must stay exactly as it was.
    t.LookAt(t.Position());
    EXPECT_EQ(t.Rotation(), before);
}
