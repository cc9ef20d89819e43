#pragma once
// Time: game time (scaled), real time, frame deltas, the fixed step and the
// wall clock. Headless and offscreen runs drive a virtual real-time clock so
// that every run is reproducible.
#include <chrono>
#include <cstdint>
#include <functional>

namespace platform {

class Time {
public:
    static constexpr double kFixedDelta = 0.02;
    static constexpr double kMaxDelta = 1.0 / 3.0;

    static double GameTime() { return _gameTime; }          // seconds since start, scaled
    static double RealTime() { return _realTime; }          // seconds since start, unscaled
    static double Delta() { return _delta; }                // this frame, scaled
    static double UnscaledDelta() { return _unscaledDelta; }
    static double FixedDelta() { return kFixedDelta; }
    static double FixedTime() { return _fixedTime; }
    static double Scale() { return _scale; }
    static void SetScale(double scale) { _scale = scale < 0 ? 0 : scale; }
    static int64_t FrameCount() { return _frame; }

    // Local wall-clock time; tests may replace the clock.
    static std::chrono::system_clock::time_point Now();
    static void SetWallClock(std::function<std::chrono::system_clock::time_point()> clock);

    // Frame loop: starts a frame that lasted `realDelta` seconds of real time.
    static void BeginFrame(double realDelta);
    // Number of fixed steps this frame; each call to ConsumeFixedStep advances fixed time.
    static bool ConsumeFixedStep();
    static void Reset();

    // The whole clock, to come back to (many attempts from one snapshot).
    struct State {
        double gameTime = 0, realTime = 0, delta = 0, unscaledDelta = 0, fixedTime = 0, accumulator = 0, scale = 1;
        int64_t frame = 0;
    };
    static State Capture() {
        return {_gameTime, _realTime, _delta, _unscaledDelta, _fixedTime, _accumulator, _scale, _frame};
    }
    static void Restore(const State& s) {
        _gameTime = s.gameTime, _realTime = s.realTime, _delta = s.delta, _unscaledDelta = s.unscaledDelta;
        _fixedTime = s.fixedTime, _accumulator = s.accumulator, _scale = s.scale, _frame = s.frame;
    }

private:
    static inline double _gameTime = 0, _realTime = 0, _delta = 0, _unscaledDelta = 0;
    static inline double _fixedTime = 0, _accumulator = 0, _scale = 1;
    static inline int64_t _frame = 0;
};

}  // namespace platform
