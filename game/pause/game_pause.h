#pragma once
// GamePause: the game stands still while the player cannot see it. While a
// video ad covers the screen, or the window has lost focus or the app is in
// the background, game time is frozen (time scale 0; the scale set before
// comes back afterwards) and every sound is held. Runs in the input stage,
// before the frame's time step, so the frame that shows an ad already stands.
// Writes "game_pause" {"paused", "reason", "gameTime"} on each change.
#include <string>

class GamePause {
public:
    // Why the game should stand now: "video_ad", "focus_lost", "background", or "".
    static std::string Reason();
    static bool Paused() { return _paused; }
    // One frame's look at the ads and the window (the input-stage hook).
    static void Update();
    // Leaves a pause at once (tests, shutdown).
    static void Reset();

    static constexpr int kHookOrder = -800;  // after scripted input and the ad overlay's buttons

private:
    static void Pause(const std::string& reason);
    static void Resume();

    static inline bool _paused = false;
    static inline double _scaleBefore = 1.0;
};

// Installs the input-stage hook. Safe to call more than once.
void RegisterPause();
