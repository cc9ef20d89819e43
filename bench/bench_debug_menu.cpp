// The debug menu's two cost claims, each beside its baseline in one run:
// a rebuild of the columns takes its views from the free lists (baseline: a
// fresh copy of every view per rebuild, destroyed after), and the per-frame
// refresh of shown labels compares before writing (baseline: always writes).
// Run from the source tree: build/bench/bench_debug_menu
#include <benchmark/benchmark.h>

#include <string>

#include "bench/goal.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/platform_registry.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/text.h"
#include "toolkit/debug/debug_menu.h"
#include "toolkit/debug/debug_menu_ui.h"

using namespace Orvane::DebugMenu;

namespace {

constexpr int kEntries = 24;
const char* kAction = "assets/prefabs/debug/menu_action_view.json";

// A menu with kEntries actions under "A" and kEntries watchers under "W", shown.
DebugMenu* Menu() {
    platform::Log::SetEchoToStderr(false);
    platform::RegisterPlatform();
    platform::SceneManager::Reset();
    platform::GameObject* canvas = platform::GameObject::Create("Canvas");
    canvas->AddComponent<platform::RectTransform>();
    platform::GameObject* host = platform::GameObject::Create("DebugMenu");
    auto* ui = host->AddComponent<DebugMenuUI>();
    nlohmann::json fields = {{"_columnUITemplate", "assets/prefabs/debug/menu_column.json"},
                             {"_actionUITemplate", kAction},
                             {"_watcherUITemplate", "assets/prefabs/debug/menu_watcher_view.json"}};
    platform::ReadContext ctx{"bench", [](int64_t, std::function<bool(platform::Object*)>, std::string) {}};
    auto reader = platform::FieldVisitor::Reader(fields, ctx);
    ui->VisitFields(reader);
    ui->Awake();
    auto* menu = host->AddComponent<DebugMenu>();
    menu->SetUI(ui);
    for (int i = 0; i < kEntries; ++i) {
        menu->RegisterAction("A/Action " + std::to_string(i), DebugObject(), [](const DebugObject&) {});
        menu->RegisterWatcher("W/Watcher " + std::to_string(i), DebugObject(),
                              [i](const DebugObject&) { return "Value <b>" + std::to_string(i) + "</b>"; });
    }
    menu->SetVisible(true);
    return menu;
}

void BM_RebuildWithFreeLists(benchmark::State& state) {
    DebugMenu* menu = Menu();
    auto a = menu->GetElementAtPath("A");
    auto w = menu->GetElementAtPath("W");
    for (auto _ : state) {
        menu->AddElementToSelectionHierarchy(a);
        menu->AddElementToSelectionHierarchy(w);
    }
    state.counters["views_made"] = DebugMenuUI::Instance()->Actions().CreatedCount();
    platform::SceneManager::Reset();
    bench::Goals(state).None("compare with BM_RebuildWithFreshCopies");
}
BENCHMARK(BM_RebuildWithFreeLists)->Unit(benchmark::kMicrosecond);

// Baseline: as many action views copied and destroyed as one rebuild of "A" shows.
void BM_RebuildWithFreshCopies(benchmark::State& state) {
    Menu();
    platform::GameObject* parent = platform::GameObject::Create("Column");
    for (auto _ : state) {
        for (int view = 0; view < 2; ++view)
            for (int i = 0; i < kEntries + 1; ++i) platform::DestroyImmediate(platform::Instantiate(kAction, &parent->GetTransform()));
    }
    platform::SceneManager::Reset();
}
BENCHMARK(BM_RebuildWithFreshCopies)->Unit(benchmark::kMicrosecond);

// One frame's refresh of the shown watcher labels, nothing changed.
void BM_LabelRefreshComparesFirst(benchmark::State& state) {
    DebugMenu* menu = Menu();
    menu->AddElementToSelectionHierarchy(menu->GetElementAtPath("W"));
    auto& views = DebugMenuUI::Instance()->Watchers().CurrentElementUIs();
    for (auto _ : state)
        for (auto& v : views) v->Update();
    platform::SceneManager::Reset();
    bench::Goals(state).None("compare with BM_LabelRefreshAlwaysWrites");
}
BENCHMARK(BM_LabelRefreshComparesFirst);

// Baseline: the same user strings, written every frame.
void BM_LabelRefreshAlwaysWrites(benchmark::State& state) {
    DebugMenu* menu = Menu();
    menu->AddElementToSelectionHierarchy(menu->GetElementAtPath("W"));
    auto& views = DebugMenuUI::Instance()->Watchers().CurrentElementUIs();
    for (auto _ : state)
        for (auto& v : views) v->Label()->SetText(v->CurrentElement()->GetUserStringSafe());
    platform::SceneManager::Reset();
}
BENCHMARK(BM_LabelRefreshAlwaysWrites);

}  // namespace

BENCHMARK_MAIN();
