#include "platform/scene/scene_prebuild.h"

#include <algorithm>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/core/assets.h"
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

void ScenePrebuild::Step() {
    for (auto& e : _entries)
        if (Begin(*e, false) && e->build) e->build->Step(kObjectsPerFrame);
}

bool ScenePrebuild::Take(const std::string& path, SceneLoadResult& out) {
    auto it = std::find_if(_entries.begin(), _entries.end(), [&](auto& e) { return e->path == path; });
    if (it == _entries.end()) return false;
    std::unique_ptr<Entry> e = std::move(*it);
    _entries.erase(it);
    Begin(*e, true);
    out = e->build ? e->build->Finish() : std::move(e->failed);
    return true;
}

bool ScenePrebuild::Pending(const std::string& path) {
    return std::any_of(_entries.begin(), _entries.end(), [&](auto& e) { return e->path == path; });
}

void ScenePrebuild::Clear() { _entries.clear(); }

}  // namespace platform
