/*
 * Animates values by reading a start value through a getter and writing eased values through a
 * setter until the duration is over. TweenSystem::To adds a state to one global registry and
 * returns a handle that finds it by id; Advance steps the states in creation order. Callbacks may
 * start or kill tweens, so dead states are only marked during stepping and erased by Sweep
 * afterwards. Nothing here locks, so calls belong on one thread.
 */
#include "platform/tween/tween.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <algorithm>
#include <exception>
#include <vector>

#include "platform/app/frame_activity.h"
#include "platform/core/log.h"
#include "platform/time/time.h"

namespace platform {

namespace {

struct TweenState {
    uint64_t id = 0;
    int components = 1;
    TweenSystem::Getter get;
    TweenSystem::Setter set;
    glm::vec4 from{0.0f};
    glm::vec4 to{0.0f};
    float duration = 0.0f;
    float delay = 0.0f;
    float elapsed = 0.0f;  // time since creation until started, then time since start
    Ease ease = kDefaultEase;
    bool realTime = false;
    bool snapping = false;
    bool started = false;
    bool dead = false;
    std::function<void()> onStart;
    std::function<void()> onComplete;
    std::function<bool()> alive;
    const void* target = nullptr;
};

struct Registry {
    std::vector<TweenState> tweens;  // creation order, ids ascending
    uint64_t nextId = 1;
    // Above 0 while Advance runs; a count, so that a nested Advance does not sweep under the outer
    // one.
    int advancing = 0;
};

Registry& R() {
    static Registry registry;
    return registry;
}

// Binary search, so ids must stay ascending: states are appended with growing ids and erased
// without reordering. Dead ones count as missing, so a handle turns inactive as soon as its tween
// is killed.
TweenState* Find(uint64_t id) {
    if (id == 0) return nullptr;
    auto& v = R().tweens;
    auto it = std::lower_bound(v.begin(), v.end(), id,
                               [](const TweenState& s, uint64_t i) { return s.id < i; });
    if (it == v.end() || it->id != id || it->dead) return nullptr;
    return &*it;
}

// Erasing during an Advance would shift the indexes its loop still uses.
void Sweep() {
    if (R().advancing > 0) return;
    std::erase_if(R().tweens, [](const TweenState& s) { return s.dead; });
}

// Runs a user callback; an escaping error is logged and the tween goes on.
void Call(const std::function<void()>& fn, const char* what) {
    if (!fn) return;
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Exception(e, what);
    }
}

// A check that throws a std::exception counts as a gone target; either way the tween dies without
// its completion callback.
bool Alive(TweenState& s) {
    if (!s.alive) return true;
    try {
        if (s.alive()) return true;
    } catch (const std::exception&) {
    }
    s.dead = true;
    return false;
}

// With from 2, to 10 and an eased progress of 0.25 the value is 4.
glm::vec4 Value(const TweenState& s, float t) {
    glm::vec4 v = s.from + (s.to - s.from) * ApplyEase(s.ease, t);
    if (s.snapping) v = glm::round(v);
    return v;
}

// Writes the value; false when the target is gone (the tween then died).
bool Write(TweenState& s, const glm::vec4& value) {
    if (!Alive(s)) return false;
    try {
        s.set(value);
    } catch (const std::exception& e) {
        Log::Exception(e, "tween setter");
        s.dead = true;
        return false;
    }
    return true;
}

// Reads the start value only now, after the delay, so changes made while waiting are taken in. The
// closing Find gives false when the start callback killed the tween.
bool Start(TweenState& s) {
    if (!Alive(s)) return false;
    try {
        s.from = s.get();
    } catch (const std::exception& e) {
        Log::Exception(e, "tween getter");
        s.dead = true;
        return false;
    }
    s.started = true;
    // A tween's slot may move if the callback starts other tweens; copy first.
    uint64_t id = s.id;
    auto cb = s.onStart;
    Call(cb, "tween start callback");
    return Find(id) != nullptr;
}

// Index-based because callbacks may append to the vector (re-fetch after each call).
void Step(size_t index, float dt) {
    auto& v = R().tweens;
    if (v[index].dead || !Alive(v[index])) return;
    v[index].elapsed += dt;
    if (!v[index].started) {
        if (v[index].elapsed < v[index].delay) return;
        // Time beyond the delay counts toward the tween: with a delay of 0.5 and 0.75 elapsed, it
        // starts 0.25 in.
        v[index].elapsed -= v[index].delay;
        if (!Start(v[index])) return;
    }
    // A zero duration goes straight to the end value and avoids the division.
    float t = v[index].duration > 0.0f ? v[index].elapsed / v[index].duration : 1.0f;
    bool done = t >= 1.0f;
    if (!Write(v[index], Value(v[index], done ? 1.0f : t))) return;
    // The setter may have killed the tween, and then completion must not run. Marking it dead
    // first makes its handle inactive inside the callback.
    if (done && !v[index].dead) {
        v[index].dead = true;
        auto cb = std::move(v[index].onComplete);
        Call(cb, "tween completion callback");
    }
}

}  // namespace

bool Tween::IsActive() const { return Find(_id) != nullptr; }

// On a handle whose tween has ended, a setter changes nothing but still returns the handle, so
// chains keep working.
#define QX_TWEEN_SET(stmt)              \
    if (TweenState* s = Find(_id)) stmt; \
    return *this

// The delay is read only until the tween starts, so a later change has no effect; negative values
// become 0.
Tween& Tween::SetDelay(float seconds) { QX_TWEEN_SET(s->delay = std::max(0.0f, seconds)); }
Tween& Tween::SetEase(Ease ease) { QX_TWEEN_SET(s->ease = ease); }
Tween& Tween::SetRealTime(bool realTime) { QX_TWEEN_SET(s->realTime = realTime); }
Tween& Tween::SetSnapping(bool snapping) { QX_TWEEN_SET(s->snapping = snapping); }
Tween& Tween::OnStart(std::function<void()> cb) { QX_TWEEN_SET(s->onStart = std::move(cb)); }
Tween& Tween::OnComplete(std::function<void()> cb) { QX_TWEEN_SET(s->onComplete = std::move(cb)); }
Tween& Tween::SetAlive(std::function<bool()> alive) { QX_TWEEN_SET(s->alive = std::move(alive)); }
Tween& Tween::SetTarget(const void* target) { QX_TWEEN_SET(s->target = target); }

#undef QX_TWEEN_SET

// Completing a tween still in its delay writes the end value without running onStart.
void Tween::Kill(bool complete) {
    TweenState* s = Find(_id);
    if (!s) return;
    if (complete) {
        glm::vec4 end = s->snapping ? glm::round(s->to) : s->to;
        auto cb = std::move(s->onComplete);
        bool wrote = Write(*s, end);  // may start tweens and move `s`
        if (TweenState* again = Find(_id)) again->dead = true;
        // Completion runs after the tween is marked dead, and not when the target was gone or the
        // setter failed.
        if (wrote) Call(cb, "tween completion callback");
    } else {
        s->dead = true;
    }
    Sweep();
}

Tween TweenSystem::To(int components, Getter get, Setter set, const glm::vec4& end, float duration) {
    if (!get || !set) {
        Log::Error("TweenSystem::To: a tween needs a getter and a setter");
        return Tween();
    }
    // A running tween moves something every frame: the frame is drawn.
    static const bool probe = (FrameActivity::AddProbe("tweens", [] { return TweenSystem::ActiveCount() > 0; }), true);
    (void)probe;
    TweenState s;
    s.id = R().nextId++;
    s.components = std::clamp(components, 1, 4);
    s.get = std::move(get);
    s.set = std::move(set);
    s.to = end;
    s.duration = std::max(0.0f, duration);
    R().tweens.push_back(std::move(s));
    return Tween(R().tweens.back().id);
}

Tween TweenSystem::ToFloat(std::function<float()> get, std::function<void(float)> set, float end,
                           float duration) {
    // Once wrapped in a lambda, an empty function would pass the check in To, so nulls are handed
    // over instead to get the error logged there.
    if (!get || !set) return To(1, nullptr, nullptr, {}, duration);
    return To(1, [get] { return glm::vec4(get(), 0, 0, 0); },
              [set](const glm::vec4& v) { set(v.x); }, glm::vec4(end, 0, 0, 0), duration);
}

Tween TweenSystem::ToVec2(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set,
                          glm::vec2 end, float duration) {
    if (!get || !set) return To(2, nullptr, nullptr, {}, duration);
    return To(2, [get] { return glm::vec4(get(), 0, 0); },
              [set](const glm::vec4& v) { set(glm::vec2(v)); }, glm::vec4(end, 0, 0), duration);
}

Tween TweenSystem::ToVec3(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
                          glm::vec3 end, float duration) {
    if (!get || !set) return To(3, nullptr, nullptr, {}, duration);
    return To(3, [get] { return glm::vec4(get(), 0); },
              [set](const glm::vec4& v) { set(glm::vec3(v)); }, glm::vec4(end, 0), duration);
}

Tween TweenSystem::ToVec4(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set,
                          glm::vec4 end, float duration) {
    if (!get || !set) return To(4, nullptr, nullptr, {}, duration);
    return To(4, std::move(get), [set](const glm::vec4& v) { set(v); }, end, duration);
}

void TweenSystem::Advance(float gameDelta, float realDelta) {
    auto& r = R();
    ++r.advancing;
    // Fixed before the loop, so tweens that callbacks append are not stepped in this pass.
    size_t count = r.tweens.size();
    for (size_t i = 0; i < count; ++i) {
        Step(i, r.tweens[i].realTime ? realDelta : gameDelta);
    }
    --r.advancing;
    Sweep();
}

void TweenSystem::Advance() { Advance(float(Time::Delta()), float(Time::UnscaledDelta())); }

int TweenSystem::KillTarget(const void* target, bool complete) {
    // Null marks tweens that were given no target, so it must not match them.
    if (!target) return 0;
    std::vector<uint64_t> ids;
    for (const auto& s : R().tweens) {
        if (!s.dead && s.target == target) ids.push_back(s.id);
    }
    // Ids are collected first because Kill may sweep the vector or run callbacks that change it.
    // The returned count includes tweens a callback ended before their turn.
    for (uint64_t id : ids) Tween(id).Kill(complete);
    return static_cast<int>(ids.size());
}

size_t TweenSystem::ActiveCount() {
    return std::count_if(R().tweens.begin(), R().tweens.end(), [](const TweenState& s) { return !s.dead; });
}

void TweenSystem::Clear() {
    // Inside an Advance the states are only marked; the Sweep that closes it erases them.
    if (R().advancing > 0) {
        for (auto& s : R().tweens) s.dead = true;
        return;
    }
    R().tweens.clear();
}

}  // namespace platform
