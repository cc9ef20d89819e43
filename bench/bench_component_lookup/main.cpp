// Component lookup by type: the engine's class table (ComponentCast,
// GetComponent, GetComponents into a buffer) against dynamic_cast over the
// same component lists, timed side by side in one run: each iteration runs
// every variant once over 1,000 interface objects, in an order that rotates.
// The dynamic_cast loops live in baseline.cpp so they cannot be folded away.
//   one_engine_ns    first Selectable: ComponentCast over the list (a cache miss)
//   one_cached_ns    first Selectable: GetComponent (remembered per object)
//   one_dyncast_ns   first Selectable: dynamic_cast over the list
//   many_engine_ns   every Graphic: GetComponents into a kept buffer
//   many_dyncast_ns  every Graphic: dynamic_cast into a kept buffer
//   many_old_ns      every Graphic: dynamic_cast into a fresh vector (the old GetComponents)
// All per object; dyncast_vs_engine is many_dyncast / many_engine, old_vs_engine
// is many_old / many_engine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <vector>

#include "baseline.h"
#include "bench/goal.h"
#include "platform/core/component_class.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

using namespace platform;

namespace {
constexpr int kObjects = 1000;

double Seconds(const std::function<void()>& f) {
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Shapes the interface has: a picture, a label, a button with its group.
std::vector<GameObject*> MakeObjects() {
    std::vector<GameObject*> objects;
    for (int i = 0; i < kObjects; ++i) {
        GameObject* go = GameObject::Create("element");
        go->AddComponent<RectTransform>();
        switch (i % 3) {
            case 0: go->AddComponent<Image>(); break;
            case 1: go->AddComponent<Text>(); break;
            default:
                go->AddComponent<CanvasGroup>();
                go->AddComponent<Image>();
                go->AddComponent<Button>();
        }
        objects.push_back(go);
    }
    return objects;
}

Selectable* EngineFirstSelectable(const GameObject& go) {
    for (auto& c : go.Components())
        if (auto* s = ComponentCast<Selectable>(c.get()); s && !c->IsDestroying()) return s;
    return nullptr;
}

void BM_LookupPaired(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    SceneManager::Reset();
    SceneManager::PersistentScene();
    const std::vector<GameObject*> objects = MakeObjects();
    std::vector<Graphic*> buffer;
    size_t found = 0;
    std::function<void()> variants[] = {
        [&] {
            for (GameObject* go : objects) found += EngineFirstSelectable(*go) != nullptr;
        },
        [&] {
            for (GameObject* go : objects) found += go->GetComponent<Selectable>() != nullptr;
        },
        [&] {
            for (GameObject* go : objects) found += BaselineFirstSelectable(*go) != nullptr;
        },
        [&] {
            for (GameObject* go : objects) {
                go->GetComponents<Graphic>(buffer);
                found += buffer.size();
            }
        },
        [&] {
            for (GameObject* go : objects) {
                BaselineGraphics(*go, buffer);
                found += buffer.size();
            }
        },
        [&] {
            for (GameObject* go : objects) found += BaselineGraphicsByValue(*go).size();
        },
    };
    constexpr int kVariants = 6;
    double total[kVariants] = {};
    int64_t rounds = 0;
    for (auto _ : state) {
        for (int k = 0; k < kVariants; ++k) {
            int v = static_cast<int>((rounds + k) % kVariants);
            total[v] += Seconds(variants[v]);
        }
        ++rounds;
    }
    benchmark::DoNotOptimize(found);
    const double n = static_cast<double>(rounds) * kObjects;
    const char* names[kVariants] = {"one_engine_ns", "one_cached_ns", "one_dyncast_ns",
                                    "many_engine_ns", "many_dyncast_ns", "many_old_ns"};
    for (int v = 0; v < kVariants; ++v) state.counters[names[v]] = total[v] / n * 1e9;
    state.counters["one_dyncast_vs_engine"] = total[2] / total[0];
    state.counters["dyncast_vs_engine"] = total[4] / total[3];
    state.counters["old_vs_engine"] = total[5] / total[3];
    // The class table exists to beat dynamic_cast: at most its time, for one and for many.
    bench::Goals(state)
        .AtMost("engine_vs_dyncast_one", total[0] / total[2], 1.0)
        .AtMost("engine_vs_dyncast_many", total[3] / total[4], 1.0);
    SceneManager::Reset();
}
}  // namespace

BENCHMARK(BM_LookupPaired)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
