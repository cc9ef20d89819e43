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
};

}  // namespace platform
