#pragma once
// Turns SDL events into Input feeds. SDL stays out of this header: events are passed
// as `const void*` pointing at an SDL_Event.
#include <functional>

namespace platform {

class SdlInputAdapter {
public:
    // Feeds one event (a `const SDL_Event*`) into Input. Returns true when it was an input
    // event (handled or deliberately dropped, such as SDL's mouse copies of touches).
    static bool HandleEvent(const void* sdlEvent);
    // Polls every pending SDL event, feeds the input ones and passes the rest to `other`
    // (quit, window events); call after Input::BeginFrame.
    static void PumpEvents(const std::function<void(const void* sdlEvent)>& other);

    // For back ends that poll before the frame's input starts: keeps a copy of an input
    // event for FeedQueued and returns true; returns false for anything else (quit, window).
    static bool QueueEvent(const void* sdlEvent);
    // Feeds the kept events in order and forgets them (InputSystem::BeginFrame does this).
    static void FeedQueued();
    static void ClearQueue();
};

}  // namespace platform
