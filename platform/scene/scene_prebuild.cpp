/*
 * Runs a list of scene builds ahead of their loads, each held in an entry that moves from waiting
 * for its parsed document, through building, to preparing its objects. Start adds the entry and
 * hands the file to ScenePrefetch, Step moves every entry on once a frame, and Take removes one
 * and completes whatever is left. The lists have no lock, so these calls belong on one thread.
 */
#include "platform/scene/scene_prebuild.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/core/assets.h"
#include "platform/core/game_object.h"
#include "platform/scene/scene_prefetch.h"
#include "platform/time/time.h"

namespace platform {

void ScenePrebuild::Start(const std::string& path, int buildIndex) {
    if (Pending(path)) return;
    ScenePrefetch::Start(path);
    auto e = std::make_unique<Entry>();
    e->path = path;
    e->buildIndex = buildIndex;
    e->since = Time::RealTime();
    _entries.push_back(std::move(e));
}

bool ScenePrebuild::Begin(Entry& e, bool wait) {
    // A failed read also counts as begun, so the file is not read again each frame. Callers must
    // still check build, which stays null then.
    if (e.build || !e.failed.error.empty()) return true;
    if (!wait && !ScenePrefetch::Ready(e.path) && Time::RealTime() - e.since < kWaitSeconds) return false;
    std::optional<nlohmann::json> doc;
    std::string error;
    // Taken by another build of the same path meanwhile (a load that did not wait): read it again.
    if (!ScenePrefetch::Take(e.path, doc, error)) doc = Assets::ReadJson(e.path, &error);
    if (!doc) {
        e.failed.error = error;
        return true;
    }
    e.build = std::make_unique<SceneBuild>(std::move(*doc), e.path, e.buildIndex);
    return true;
}

void ScenePrebuild::AddPreparer(Preparer preparer) {
    if (std::find(_preparers.begin(), _preparers.end(), preparer) == _preparers.end()) _preparers.push_back(preparer);
}

void ScenePrebuild::Prepare(Entry& e) {
    Scene* scene = e.build->Built();
    // With 70 objects, three calls prepare 32, 32 and 6; after that prepared equals the count and
    // later calls return here.
    if (!scene || _preparers.empty() || (e.prepared > 0 && e.prepared == e.objects.size())) return;
    if (e.prepared == 0 && e.objects.empty()) e.objects = scene->ObjectsInHierarchyOrder();
    const size_t end = std::min(e.objects.size(), e.prepared + kPreparedPerFrame);
    for (; e.prepared < end; ++e.prepared)
        for (Preparer p : _preparers) p(*e.objects[e.prepared]);
}

void ScenePrebuild::Step() {
    for (auto& e : _entries) {
        if (!Begin(*e, false) || !e->build) continue;
        // The frame that completes the build does not also start preparing it.
        if (e->build->Done()) Prepare(*e);
        else e->build->Step(kObjectsPerFrame);
    }
}

bool ScenePrebuild::Take(const std::string& path, SceneLoadResult& out) {
    auto it = std::find_if(_entries.begin(), _entries.end(), [&](auto& e) { return e->path == path; });
    if (it == _entries.end()) return false;
    // The entry leaves the list before it is finished, so from here on Pending is false for the
    // path and a new Start makes a fresh entry.
    std::unique_ptr<Entry> e = std::move(*it);
    _entries.erase(it);
    Begin(*e, true);
    out = e->build ? e->build->Finish() : std::move(e->failed);
    Retire(std::move(e));
    return true;
}

void ScenePrebuild::Retire(std::unique_ptr<Entry> e) {
    // The future of an async task waits for it when destroyed, so only finished ones are dropped
    // here; the rest stay in the list and do not hold up the frame.
    std::erase_if(_retiring, [](auto& f) { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
#ifdef __EMSCRIPTEN__
    e.reset();  // a single-threaded page has no worker to give it to
#else
    std::shared_ptr<Entry> gone(std::move(e));
    _retiring.push_back(std::async(std::launch::async, [gone]() mutable { gone.reset(); }));
#endif
}

bool ScenePrebuild::Pending(const std::string& path) {
    return std::any_of(_entries.begin(), _entries.end(), [&](auto& e) { return e->path == path; });
}

void ScenePrebuild::Clear() {
    _entries.clear();
    for (auto& f : _retiring) f.wait();
    _retiring.clear();
}

}  // namespace platform
