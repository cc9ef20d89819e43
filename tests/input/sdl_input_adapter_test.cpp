/*
 * Builds raw SDL events, passes them to SdlInputAdapter::HandleEvent and reads the outcome through
 * Input. The helpers Touch, Mouse and Key fill in an event, and Feed hands it over and expects the
 * adapter to claim it. The tests cover the change of coordinates, the copies SDL makes between
 * touch and mouse, key repeats and events the adapter must turn down. Input is static, so the
 * fixture resets it and opens frame 0 before each test.
 */
#include <gtest/gtest.h>
#include <SDL2/SDL.h>

#include <cstring>

#include "platform/input/input.h"
#include "platform/input/sdl_input_adapter.h"
#include "platform/services/device.h"

using namespace platform;

namespace {
SDL_Event Touch(Uint32 type, SDL_TouchID touch, SDL_FingerID finger, float x, float y) {
    SDL_Event e;
    // SDL_Event is a union, so it is cleared whole to give the fields not set below a definite
    // value.
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Mouse(Uint32 type, Uint32 which, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    // Motion and button events keep their coordinates in different members of the union, so the
    // type decides which one to fill.
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode key) {
    SDL_Event e;
    // This also leaves key.repeat at 0, which makes the event a fresh press unless a test sets it.
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.key.keysym.sym = key;
    return e;
}

// Synthetic copies must be claimed as well, although they change nothing in Input.
void Feed(const SDL_Event& e) { EXPECT_TRUE(SdlInputAdapter::HandleEvent(&e)); }
}  // namespace

class SdlInputAdapterTest : public ::testing::Test {
protected:
    void SetUp() override {
        Device::SetScreenSize(500, 1000);
        Input::Reset();
        Input::BeginFrame(0.0);
    }
    void TearDown() override { Input::Reset(); }
};

TEST_F(SdlInputAdapterTest, TouchBecomesFingerInPixelsWithYUp) {
    // SDL gives touches as fractions from the top left: x = 0.25 * 500 = 125, y = (1 - 0.1) * 1000
    // = 900.
    Feed(Touch(SDL_FINGERDOWN, 3, 9, 0.25f, 0.1f));
    ASSERT_EQ(Input::Fingers().size(), 1u);
    EXPECT_EQ(Input::Fingers()[0].ScreenPosition(), glm::vec2(125.0f, 900.0f));
    Feed(Touch(SDL_FINGERMOTION, 3, 9, 0.25f, 0.2f));
    EXPECT_EQ(Input::Fingers()[0].ScreenPosition(), glm::vec2(125.0f, 800.0f));
    Feed(Touch(SDL_FINGERUP, 3, 9, 0.25f, 0.2f));
    EXPECT_TRUE(Input::Fingers()[0].Released());
}

// SDL copies each touch into mouse events and, with a hint, each mouse click into touch
// events: either way one physical press must give one finger and one tap.
TEST_F(SdlInputAdapterTest, SyntheticCopiesCountOnce) {
    Feed(Touch(SDL_FINGERDOWN, 3, 9, 0.5f, 0.5f));
    // SDL_TOUCH_MOUSEID marks a mouse event made from a touch. The adapter drops it, so the left
    // button does not go down either.
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 250, 500));
    Feed(Mouse(SDL_MOUSEMOTION, SDL_TOUCH_MOUSEID, 260, 500));
    Feed(Touch(SDL_FINGERUP, 3, 9, 0.5f, 0.5f));
    Feed(Mouse(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 250, 500));
    ASSERT_EQ(Input::Fingers().size(), 1u);
    EXPECT_TRUE(Input::Fingers()[0].Tapped());
    EXPECT_FALSE(Input::GetMouseButtonDown(MouseButton::Left));

    // Drops the released touch finger, so the second half starts with an empty list.
    Input::BeginFrame(0.1);
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 0, 100, 100));
    // Now the touch is the copy, marked by SDL_MOUSE_TOUCHID. It lies where the mouse is, 0.2 *
    // 500 = 100 and 0.9 * 1000 = 900, so the pointer id is what shows which of the two was kept.
    Feed(Touch(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.2f, 0.1f));
    Feed(Mouse(SDL_MOUSEBUTTONUP, 0, 100, 100));
    Feed(Touch(SDL_FINGERUP, SDL_MOUSE_TOUCHID, 0, 0.2f, 0.1f));
    ASSERT_EQ(Input::Fingers().size(), 1u);
    EXPECT_EQ(Input::Fingers()[0].PointerId(), Input::kMousePointerId);
    EXPECT_EQ(Input::Fingers()[0].ScreenPosition(), glm::vec2(100.0f, 900.0f));
    EXPECT_TRUE(Input::Fingers()[0].Tapped());
    EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::Left));
}

TEST_F(SdlInputAdapterTest, KeysByNameWithoutRepeats) {
    Feed(Key(SDL_KEYDOWN, SDLK_s));
    Feed(Key(SDL_KEYDOWN, SDLK_F11));
    EXPECT_TRUE(Input::GetKeyDown("S"));
    EXPECT_TRUE(Input::GetKeyDown("F11"));
    Input::BeginFrame(0.1);
    SDL_Event repeat = Key(SDL_KEYDOWN, SDLK_s);
    // SDL sends these while a key is held down; the key stays held but must not count as pressed
    // anew.
    repeat.key.repeat = 1;
    Feed(repeat);
    EXPECT_FALSE(Input::GetKeyDown("S"));
    EXPECT_TRUE(Input::GetKey("S"));
}

TEST_F(SdlInputAdapterTest, OtherEventsAreLeftToTheApp) {
    SDL_Event quit;
    std::memset(&quit, 0, sizeof quit);
    quit.type = SDL_QUIT;
    // False tells the caller that the event is still its own to handle.
    EXPECT_FALSE(SdlInputAdapter::HandleEvent(&quit));
}
