/*
 * Keeps a sorted list of callbacks for each frame stage and lets them add or remove hooks while
 * the stage runs. During a run the list keeps its size: additions wait in pending and removals
 * only set a mark. When the outermost Run of the stage ends, marked hooks are erased and pending
 * ones inserted.
 */
#include "platform/app/frame_hooks.h"

#include <algorithm>
#include <vector>

#include "platform/core/log.h"

namespace platform {
namespace {

struct Hook {
    int order;
    bool keyed;
    HookKey key;
    std::function<void()> fn;
    bool removed = false;
};

struct Stage {
    std::vector<Hook> hooks;
    std::vector<Hook> pending;  // added while the stage runs
    // Depth of nested runs, not a flag: a hook may run its own stage again.
    int running = 0;
};
Stage g_stages[static_cast<int>(FrameStage::Count)];

Stage& StageOf(FrameStage stage) { return g_stages[static_cast<int>(stage)]; }

// A keyed hook replaces the one with the same key. upper_bound puts equal orders in order of
// arrival: adding 0 to 0, 0, 10 lands third.
void Insert(std::vector<Hook>& list, Hook hook) {
    if (hook.keyed)
        std::erase_if(list, [&](const Hook& h) { return h.keyed && h.key == hook.key; });
    auto at = std::upper_bound(list.begin(), list.end(), hook.order, [](int o, const Hook& h) { return o < h.order; });
    list.insert(at, std::move(hook));
}

void AddHook(FrameStage stage, Hook hook) {
    Stage& s = StageOf(stage);
    if (s.running) {
        // The list is being walked: a change now would move it from under the walk.
        if (hook.keyed) std::erase_if(s.pending, [&](const Hook& h) { return h.keyed && h.key == hook.key; });
        s.pending.push_back(std::move(hook));
    } else {
        Insert(s.hooks, std::move(hook));
    }
}

}  // namespace

void FrameHooks::Add(FrameStage stage, HookKey key, std::function<void()> hook, int order) {
    AddHook(stage, Hook{order, true, std::move(key), std::move(hook)});
}

void FrameHooks::Add(FrameStage stage, std::function<void()> hook, int order) {
    AddHook(stage, Hook{order, false, {}, std::move(hook)});
}

// During a run the hook is only marked, so one that removes itself is not destroyed in the middle
// of its own call.
bool FrameHooks::Remove(FrameStage stage, const HookKey& key) {
    Stage& s = StageOf(stage);
    bool found = false;
    for (Hook& h : s.hooks)
        if (h.keyed && !h.removed && h.key == key) h.removed = found = true;
    found |= std::erase_if(s.pending, [&](const Hook& h) { return h.keyed && h.key == key; }) > 0;
    if (!s.running) std::erase_if(s.hooks, [](const Hook& h) { return h.removed; });
    return found;
}

bool FrameHooks::Contains(FrameStage stage, const HookKey& key) {
    const Stage& s = StageOf(stage);
    auto match = [&](const Hook& h) { return h.keyed && !h.removed && h.key == key; };
    return std::any_of(s.hooks.begin(), s.hooks.end(), match) || std::any_of(s.pending.begin(), s.pending.end(), match);
}

void FrameHooks::Run(FrameStage stage) {
    Stage& s = StageOf(stage);
    ++s.running;
    const size_t n = s.hooks.size();  // nothing is inserted while running
    for (size_t i = 0; i < n; ++i) {
        Hook& h = s.hooks[i];
        if (h.removed) continue;
        try {
            h.fn();
        } catch (const std::exception& e) {
            Log::Exception(e, h.keyed ? "frame hook " + h.key.name : std::string("frame hook"));
        }
    }
    // An inner run leaves the list alone, as an outer one is still walking it.
    if (--s.running) return;
    std::erase_if(s.hooks, [](const Hook& h) { return h.removed; });
    auto pending = std::move(s.pending);
    s.pending.clear();
    for (Hook& h : pending) Insert(s.hooks, std::move(h));
}

// A running stage is emptied by marks, and its Run erases them at the end.
void FrameHooks::Clear() {
    for (Stage& s : g_stages) {
        s.pending.clear();
        if (s.running) {
            for (Hook& h : s.hooks) h.removed = true;
        } else {
            s.hooks.clear();
        }
    }
}

}  // namespace platform
