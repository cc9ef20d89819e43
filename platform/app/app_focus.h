#pragma once
// AppFocus: whether the window has the player's attention. The window back end
// reports focus changes and the phone's background/foreground events; scripted
// input can play them too ("app": "focus_lost" ...). Each change is written to
// the events stream as "app_focus" {"focused", "background"}.
//   if (!AppFocus::Attending()) ... pause ...
#include <functional>

namespace platform {

class AppFocus {
public:
    static void SetFocused(bool focused);
    static void SetInBackground(bool background);
    static bool Focused() { return _focused; }
    static bool InBackground() { return _background; }
    // Focused and in the foreground.
    static bool Attending() { return _focused && !_background; }
    static void Reset();
    // Told after every change (session recordings); empty: none.
    static void SetObserver(std::function<void()> observer);

private:
    static void Report();
    static inline bool _focused = true;
    static inline bool _background = false;
    static inline std::function<void()> _observer;
};

}  // namespace platform
