/*
 * Drives the static Input state by hand and checks what a game would read back: fingers, keys,
 * mouse buttons and text. A test opens a frame with BeginFrame and an explicit time, feeds raw
 * events into it and queries the result. The next BeginFrame ends one-frame facts such as presses
 * and text, and drops fingers that were released in the frame before. Input and Device keep global
 * state, so the fixture resets Input around every test and fixes the screen, on which the tap rule
 * depends.
 */
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/services/device.h"

using namespace platform;

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Device::SetScreenSize(540, 960);
        // A density of 0 means unknown, so the tap travel limit is 5% of the shorter side: 540 *
        // 0.05 = 27 px.
        Device::SetScreenDpi(0.0f);
        Input::Reset();
    }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, FingerLivesFromPressToTheFrameAfterRelease) {
    Input::BeginFrame(1.0);
    Input::FeedPointer(5, 10.0f, 20.0f, true);
    Input::FeedPointer(5, 14.0f, 20.0f, true);
    ASSERT_EQ(Input::Fingers().size(), 1u);
    const Finger* f = &Input::Fingers()[0];
    EXPECT_TRUE(f->Pressed());
    EXPECT_EQ(f->ScreenDelta(), glm::vec2(4.0f, 0.0f));  // measured from the press in its first frame

    Input::BeginFrame(1.5);
    f = &Input::Fingers()[0];
    EXPECT_FALSE(f->Pressed());
    EXPECT_EQ(f->ScreenDelta(), glm::vec2(0.0f));
    EXPECT_DOUBLE_EQ(f->Age(), 0.5);
    // The release carries a position too, and its move counts: (14, 50) - (14, 20) = (0, 30).
    // Those 30 px are also over the 27 px tap limit.
    Input::FeedPointer(5, 14.0f, 50.0f, false);
    EXPECT_TRUE(f->Released());
    EXPECT_FALSE(f->Tapped());  // held 0.5 s
    EXPECT_EQ(f->ScreenDelta(), glm::vec2(0.0f, 30.0f));
    EXPECT_EQ(f->StartScreenPosition(), glm::vec2(10.0f, 20.0f));

    Input::BeginFrame(1.6);
    EXPECT_TRUE(Input::Fingers().empty());
}

TEST_F(InputTest, IndexIsLowestFreeAndListKeepsPressOrder) {
    Input::BeginFrame(0.0);
    Input::FeedPointer(100, 0, 0, true);
    Input::FeedPointer(200, 0, 0, true);
    Input::FeedPointer(100, 0, 0, false);
    // Pointer 100 stayed listed through the frame of its release and goes here, which frees index
    // 0; pointer 200 keeps index 1.
    Input::BeginFrame(0.1);  // finger 0 gone
    Input::FeedPointer(300, 0, 0, true);
    ASSERT_EQ(Input::Fingers().size(), 2u);
    EXPECT_EQ(Input::Fingers()[0].PointerId(), 200);
    EXPECT_EQ(Input::Fingers()[0].Index(), 1);
    EXPECT_EQ(Input::Fingers()[1].Index(), 0);
    // Lookup is by index, not by list position or pointer id: index 0 is the second entry of the
    // list.
    EXPECT_EQ(Input::FindFinger(0)->PointerId(), 300);
}

TEST_F(InputTest, SamePointerPressedAgainInOneFrameIsASecondFinger) {
    Input::BeginFrame(0.0);
    Input::FeedPointer(1, 0, 0, true);
    Input::FeedPointer(1, 0, 0, false);
    // The released finger stays in the list until the next frame, so this press can't revive it
    // and gets an entry of its own.
    Input::FeedPointer(1, 5, 5, true);
    ASSERT_EQ(Input::Fingers().size(), 2u);
    EXPECT_TRUE(Input::Fingers()[0].Tapped());
    EXPECT_TRUE(Input::Fingers()[1].IsDown());
}

TEST_F(InputTest, StartedOverInterfaceFromHookOrMark) {
    Input::SetPressHook([](const Finger& f) { return f.ScreenPosition().y > 900.0f; });
    Input::BeginFrame(0.0);
    Input::FeedPointer(1, 10, 950, true);  // over the top bar
    Input::FeedPointer(2, 10, 100, true);
    Input::FeedPointer(3, 10, 200, true);
    // The argument is the finger's index, so 2 means pointer 3, the third press.
    Input::MarkStartedOverInterface(2);
    EXPECT_TRUE(Input::Fingers()[0].StartedOverInterface());
    EXPECT_FALSE(Input::Fingers()[1].StartedOverInterface());
    // True leaves out fingers that started over the interface; false returns all three.
    auto free = Input::GetFingers(true);
    ASSERT_EQ(free.size(), 1u);
    EXPECT_EQ(free[0]->PointerId(), 2);
    EXPECT_EQ(Input::GetFingers(false).size(), 3u);
}

TEST_F(InputTest, KeysMouseButtonsAndTextAreForThisFrame) {
    Input::BeginFrame(0.0);
    Input::FeedKey("s", true);
    Input::FeedKey("F11", true);
    // Down and up within one frame must both stay visible, or a quick key press would be lost.
    Input::FeedKey("F11", false);
    Input::FeedMouseButton(MouseButton::Right, true, 30, 40);
    Input::FeedText("h\xC3\xA9");
    EXPECT_TRUE(Input::GetKeyDown("S"));
    EXPECT_TRUE(Input::GetKey("S"));
    EXPECT_TRUE(Input::GetKeyDown("f11"));
    EXPECT_TRUE(Input::GetKeyUp("F11"));
    EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::Right));
    EXPECT_FALSE(Input::GetMouseButtonDown(MouseButton::Left));
    EXPECT_TRUE(Input::Fingers().empty());  // only the left button is a finger
    EXPECT_EQ(Input::MousePosition(), glm::vec2(30, 40));
    EXPECT_EQ(Input::Text(), "h\xC3\xA9");

    Input::BeginFrame(0.1);
    Input::FeedKey("S", true);  // still held: not a new press
    EXPECT_FALSE(Input::GetKeyDown("S"));
    EXPECT_TRUE(Input::GetKey("S"));
    EXPECT_FALSE(Input::GetMouseButtonDown(MouseButton::Right));
    // The press lasts one frame, but the button was not released and so still counts as held.
    EXPECT_TRUE(Input::GetMouseButton(MouseButton::Right));
    EXPECT_TRUE(Input::Text().empty());
}

TEST_F(InputTest, LeftMouseButtonIsOneFinger) {
    Input::BeginFrame(0.0);
    Input::FeedMouseMove(1, 1);  // hovering is not a finger
    EXPECT_TRUE(Input::Fingers().empty());
    Input::FeedMouseButton(MouseButton::Left, true, 10, 10);
    // In the new frame the delta is measured from the last position of the old one: (13, 14) -
    // (10, 10) = (3, 4).
    Input::BeginFrame(0.05);
    Input::FeedMouseMove(13, 14);
    ASSERT_EQ(Input::Fingers().size(), 1u);
    EXPECT_EQ(Input::Fingers()[0].PointerId(), Input::kMousePointerId);
    EXPECT_EQ(Input::Fingers()[0].ScreenDelta(), glm::vec2(3, 4));
    // Held for 0.05 s and moved 5 px, which is within both tap limits.
    Input::FeedMouseButton(MouseButton::Left, false, 13, 14);
    EXPECT_TRUE(Input::Fingers()[0].Tapped());
}
