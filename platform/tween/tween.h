#pragma once
// Tweens: animate a value from its current state to an end value over a
// duration. Start one with TweenSystem::To*(), tune it through the returned
// handle, and the frame loop moves every tween once per frame.
//
//   TweenSystem::ToFloat([&]{ return a; }, [&](float v){ a = v; }, 1.0f, 0.5f)
//       .SetDelay(1.5f).OnStart([&]{ ... }).OnComplete([&]{ ... });
//
// The start value is read when the tween starts (after its delay). A tween
// whose liveness test fails ends silently, without its completion callback.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/tween/easing.h"

namespace platform {

// Handle to one tween; 0 = none. Cheap to copy; stale once the tween ends.
class Tween {
public:
    Tween() = default;
    explicit Tween(uint64_t id) : _id(id) {}

    bool IsActive() const;                      // not yet completed, killed or dropped
    explicit operator bool() const { return IsActive(); }
    uint64_t Id() const { return _id; }

    Tween& SetDelay(float seconds);              // wait before starting (default 0)
    Tween& SetEase(Ease ease);                   // default out-quad
    Tween& SetRealTime(bool realTime = true);    // ignore the time scale (default: game time)
    Tween& SetSnapping(bool snapping = true);    // round every written value to whole numbers
    Tween& OnStart(std::function<void()> callback);     // after the delay, before the first write
    Tween& OnComplete(std::function<void()> callback);  // after the end value is written
    Tween& SetAlive(std::function<bool()> alive);       // false = target gone: end silently
    Tween& SetTarget(const void* target);        // key for TweenSystem::KillTarget

    // Ends the tween now; with complete = true it first writes the end value and
    // runs its completion callback.
    void Kill(bool complete = false);

private:
    uint64_t _id = 0;
};

class TweenSystem {
public:
    using Getter = std::function<glm::vec4()>;
    using Setter = std::function<void(const glm::vec4&)>;

    // A tween of the first `components` (1..4) components of a vec4.
    static Tween To(int components, Getter get, Setter set, const glm::vec4& end, float duration);
    static Tween ToFloat(std::function<float()> get, std::function<void(float)> set, float end, float duration);
    static Tween ToVec2(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set,
                        glm::vec2 end, float duration);
    static Tween ToVec3(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
                        glm::vec3 end, float duration);
    static Tween ToVec4(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set,
                        glm::vec4 end, float duration);

    // Moves every tween: game-time tweens by `gameDelta`, real-time ones by `realDelta`.
    // Tweens started from a callback during this call first move in the next one.
    static void Advance(float gameDelta, float realDelta);
    // The frame loop's hook (tween stage): this frame's game and real deltas.
    static void Advance();

    // Ends every tween started with SetTarget(target); returns how many.
    static int KillTarget(const void* target, bool complete = false);
    static size_t ActiveCount();
    static void Clear();  // drops every tween without callbacks (tests, shutdown)
};

}  // namespace platform
