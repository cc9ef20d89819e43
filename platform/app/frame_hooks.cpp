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

void FrameHooks::Add(FrameStage stage, std::function<void()> hook, int order) {
    auto& list = g_hooks[static_cast<int>(stage)];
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
