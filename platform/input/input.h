#pragma once
// This frame's input: fingers, keys, mouse buttons and typed text.
// The frame loop calls BeginFrame once, then feeds the frame's events (from SDL through
// SdlInputAdapter, or from an InputScript); game code then reads the results.
// Positions are screen pixels, x right, y up, (0, 0) bottom-left.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/finger.h"

namespace platform {

enum class MouseButton { Left, Right, Middle };

class Input {
public:
    static constexpr long long kMousePointerId = -1;  // the mouse's left button as a finger

    // --- Frame loop ---
    // Starts a frame at `realTime` seconds: drops fingers released last frame, clears
    // this-frame flags, and takes the positions that ScreenDelta is measured from.
    static void BeginFrame(double realTime);
    static double FrameTime();                       // the realTime given to BeginFrame
    // Forgets everything, hooks included (tests, app start).
    static void Reset();

    // --- Feeding (SDL adapter, scripted input, tests) ---
    // A pointer `id` at (x, y): down=true presses it or moves it, down=false releases it there.
    static void FeedPointer(long long id, float x, float y, bool down);
    // A key by name ("S", "F11", "Escape", case ignored) going down or up.
    static void FeedKey(std::string_view name, bool down);
    // A mouse button at (x, y); the left button also drives the mouse finger.
    static void FeedMouseButton(MouseButton button, bool down, float x, float y);
    // The mouse moved to (x, y); moves the mouse finger while the left button is down.
    static void FeedMouseMove(float x, float y);
    // Text typed in this frame (UTF-8).
    static void FeedText(std::string_view utf8);
    // A fresh pointer id for a source that has no id of its own (touch ids, scripts).
    static long long NewPointerId();

    // One call to a Feed function, as a session recording keeps it.
    struct Fed {
        enum class Kind { Pointer, Key, MouseButton, MouseMove, Text } kind = Kind::Pointer;
        long long id = 0;      // pointer id; MouseButton: the button
        float x = 0, y = 0;
        bool down = false;
        std::string text;      // key name or typed text
    };
    // Told of every outermost Feed call (not the pointer a mouse button drives);
    // kept across Reset. Empty: none.
    static void SetFeedObserver(std::function<void(const Fed&)> observer);
    // Makes the call `fed` describes.
    static void Feed(const Fed& fed);

    // --- Fingers ---
    // Current fingers in the order they went down: those down now, plus those released in this frame.
    static const std::vector<Finger>& Fingers();
    // Current fingers, optionally without those that started over the interface; valid for this frame.
    static std::vector<const Finger*> GetFingers(bool ignoreStartedOverInterface);
    // The current finger with this index, or null.
    static const Finger* FindFinger(int index);
    // Asked on every press; returning true marks the finger as started over the interface.
    static void SetPressHook(std::function<bool(const Finger&)> hook);
    // Marks a current finger as started over the interface (the UI event system's call).
    static void MarkStartedOverInterface(int fingerIndex);
    // Pixels a finger may travel and still tap, for the current screen.
    static float TapMaxTravelPixels();

    // --- Keys, mouse, text ---
    static bool GetKeyDown(std::string_view name);   // went down in this frame
    static bool GetKey(std::string_view name);       // held
    static bool GetKeyUp(std::string_view name);     // came up in this frame
    static bool GetMouseButtonDown(MouseButton button);  // went down in this frame
    static bool GetMouseButton(MouseButton button);      // held
    static glm::vec2 MousePosition();
    static const std::string& Text();                // typed in this frame
    // Shows or hides the on-screen keyboard and SDL's text events (needs the video subsystem).
    static void SetTextInputActive(bool active);
    // Locks the mouse pointer to the window (relative mode); no effect without a window.
    static void SetMouseLocked(bool locked);
    static bool MouseLocked();
};

}  // namespace platform
