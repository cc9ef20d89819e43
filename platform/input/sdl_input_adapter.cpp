/*
 * Translates SDL touch, mouse, key and text events into Input feeds, with positions in drawable
 * pixels and y up. Events arrive either directly through PumpEvents or through a queue, which
 * QueueEvent fills and FeedQueued empties later; both ways end in HandleEvent. A map of touching
 * fingers gives each contact its own pointer id, and duplicates that SDL makes between mouse and
 * touch are swallowed so that one gesture is not fed twice.
 */
#include "platform/input/sdl_input_adapter.h"

#include <SDL.h>

#include <map>
#include <utility>
#include <vector>

#include "platform/input/input.h"
#include "platform/services/device.h"

namespace platform {
namespace {
// SDL touch ids are per device and finger; Input wants one id per pointer.
std::map<std::pair<SDL_TouchID, SDL_FingerID>, long long> g_touchPointers;
std::vector<SDL_Event> g_queue;

// Shared by QueueEvent and HandleEvent, so what gets queued is exactly what gets handled. A type
// added here needs its own case in HandleEvent, or it lands in the default branch and is read as
// text.
bool IsInputEvent(Uint32 type) {
    switch (type) {
        case SDL_FINGERDOWN: case SDL_FINGERMOTION: case SDL_FINGERUP:
        case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: case SDL_MOUSEMOTION:
        case SDL_KEYDOWN: case SDL_KEYUP: case SDL_TEXTINPUT:
            return true;
        default:
            return false;
    }
}

// A finger going down always gets a fresh id, so a lost "up" never glues two touches together.
long long TouchPointer(SDL_TouchID touch, SDL_FingerID finger, bool pressed) {
    // try_emplace leaves an existing entry alone, so a motion reuses the id of its press. A motion
    // or release with no entry still gets a new id instead of 0.
    auto [it, added] = g_touchPointers.try_emplace({touch, finger}, 0);
    if (added || pressed) it->second = Input::NewPointerId();
    return it->second;
}

// Mouse coordinates come in window units, y down; Input wants drawable pixels, y up.
glm::vec2 MouseToScreen(Uint32 windowId, int x, int y) {
    // The scale stays 1 when the window is unknown or reports no size, which also avoids a
    // division by zero.
    float scaleX = 1.0f, scaleY = 1.0f;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w > 0 && h > 0) {
            scaleX = static_cast<float>(Device::ScreenWidth()) / static_cast<float>(w);
            scaleY = static_cast<float>(Device::ScreenHeight()) / static_cast<float>(h);
        }
    }
    // In an 800x600 window with a 1600x1200 drawable both scales are 2, so the point (100, 50)
    // becomes (200, 1100).
    return {static_cast<float>(x) * scaleX, static_cast<float>(Device::ScreenHeight()) - static_cast<float>(y) * scaleY};
}

bool ToButton(Uint8 sdlButton, MouseButton* button) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: *button = MouseButton::Left; return true;
        case SDL_BUTTON_RIGHT: *button = MouseButton::Right; return true;
        case SDL_BUTTON_MIDDLE: *button = MouseButton::Middle; return true;
        default: return false;
    }
}

void HandleTouch(const SDL_TouchFingerEvent& t, bool pressed, bool down) {
    long long id = TouchPointer(t.touchId, t.fingerId, pressed);
    float x = t.x * static_cast<float>(Device::ScreenWidth());
    // SDL gives finger positions as fractions with y down: t.y = 0.25 on a 1000 pixel high screen
    // becomes 750.
    float y = (1.0f - t.y) * static_cast<float>(Device::ScreenHeight());
    Input::FeedPointer(id, x, y, down);
    // Forgotten after the release has been fed, since the feed needs the id that the press was
    // given.
    if (!down) g_touchPointers.erase({t.touchId, t.fingerId});
}
}  // namespace

bool SdlInputAdapter::HandleEvent(const void* sdlEvent) {
    const auto& e = *static_cast<const SDL_Event*>(sdlEvent);
    if (!IsInputEvent(e.type)) return false;
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // Touches that SDL made up from the mouse: the mouse events themselves count.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
            HandleTouch(e.tfinger, e.type == SDL_FINGERDOWN, e.type != SDL_FINGERUP);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Mouse copies of touches: the touch events themselves count.
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            MouseButton button;
            // Other buttons, such as the side ones, count as handled but feed nothing; `button` is
            // not set for them.
            if (!ToButton(e.button.button, &button)) return true;
            glm::vec2 at = MouseToScreen(e.button.windowID, e.button.x, e.button.y);
            Input::FeedMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN, at.x, at.y);
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            glm::vec2 at = MouseToScreen(e.motion.windowID, e.motion.x, e.motion.y);
            Input::FeedMouseMove(at.x, at.y);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // SDL repeats key-down while a key is held; dropping the repeats makes one hold feed
            // one press.
            if (e.key.repeat) return true;
            Input::FeedKey(SDL_GetKeyName(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            return true;
        default:  // SDL_TEXTINPUT
            Input::FeedText(e.text.text);
            return true;
    }
}

void SdlInputAdapter::PumpEvents(const std::function<void(const void* sdlEvent)>& other) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (!HandleEvent(&e) && other) other(&e);
}

bool SdlInputAdapter::QueueEvent(const void* sdlEvent) {
    const auto& e = *static_cast<const SDL_Event*>(sdlEvent);
    if (!IsInputEvent(e.type)) return false;
    // Stored by value, because the caller may reuse its event for the next poll.
    g_queue.push_back(e);
    return true;
}

void SdlInputAdapter::FeedQueued() {
    std::vector<SDL_Event> events;
    // The queue is emptied before feeding, so an event queued during the loop waits for the next
    // call and cannot upset the iteration.
    events.swap(g_queue);
    for (const SDL_Event& e : events) HandleEvent(&e);
}

void SdlInputAdapter::ClearQueue() { g_queue.clear(); }

}  // namespace platform
