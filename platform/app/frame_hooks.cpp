#include "platform/app/frame_hooks.h"

#include <algorithm>
#include <vector>

#include "platform/core/log.h"

namespace platform {
namespace {
struct Hook {
    int order;
    std::function<void()> fn;
};
std::vector<Hook> g_hooks[static_cast<int>(FrameStage::Count)];
}  // namespace

// The same callable added again (a unit registered twice) replaces the first.
static bool SameHook(const std::function<void()>& a, const std::function<void()>& b) {
    if (a.target_type() != b.target_type()) return false;
    if (auto* pa = a.target<void (*)()>()) return *pa == *b.target<void (*)()>();
    return true;
}

void FrameHooks::Add(FrameStage stage, std::function<void()> hook, int order) {
    auto& list = g_hooks[static_cast<int>(stage)];
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Hook& h) { return SameHook(h.fn, hook); }),
               list.end());
    auto at = std::upper_bound(list.begin(), list.end(), order, [](int o, const Hook& h) { return o < h.order; });
    list.insert(at, Hook{order, std::move(hook)});
}

void FrameHooks::Run(FrameStage stage) {
    for (auto& h : g_hooks[static_cast<int>(stage)]) {
        try {
            h.fn();
        } catch (const std::exception& e) {
            Log::Exception(e, "frame hook");
        }
    }
}

void FrameHooks::Clear() {
    for (auto& list : g_hooks) list.clear();
}

}  // namespace platform
