/*
 * Keeps one future of a parsed document per path, in a map behind a single mutex. Start fills a
 * slot with a read in progress and Offer with a finished document; Take empties the slot, so each
 * result serves one caller. Waiting for a parse in Take and Clear happens after the mutex is
 * released, so other paths stay usable meanwhile.
 */
#include "platform/scene/scene_prefetch.h"

#include <chrono>
#include <future>
#include <map>
#include <mutex>

#include "platform/core/assets.h"

namespace platform {
namespace {

struct Parsed {
    std::optional<nlohmann::json> doc;
    std::string error;
};

struct State {
    std::mutex mutex;
    std::map<std::string, std::future<Parsed>> running;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

void ScenePrefetch::Start(const std::string& path) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (s.running.count(path)) return;
#ifdef __EMSCRIPTEN__
    constexpr auto kWhen = std::launch::deferred;  // a single-threaded page parses it when it is taken
#else
    constexpr auto kWhen = std::launch::async;
#endif
    // The path is captured by copy because the task can outlive the caller's string.
    s.running.emplace(path, std::async(kWhen, [path] {
                          Parsed p;
                          p.doc = Assets::ReadJson(path, &p.error);
                          return p;
                      }));
}

void ScenePrefetch::Offer(const std::string& path, nlohmann::json doc) {
    std::promise<Parsed> ready;
    // The promise is fulfilled before its future is stored, so Ready is true at once and Take does
    // not wait.
    ready.set_value(Parsed{std::move(doc), {}});
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.running[path] = ready.get_future();
}

bool ScenePrefetch::Take(const std::string& path, std::optional<nlohmann::json>& doc, std::string& error) {
    std::future<Parsed> future;
    {
        State& s = S();
        std::lock_guard lock(s.mutex);
        auto it = s.running.find(path);
        if (it == s.running.end()) return false;
        future = std::move(it->second);
        s.running.erase(it);
    }
    Parsed p = future.get();
    doc = std::move(p.doc);
    error = std::move(p.error);
    return true;
}

bool ScenePrefetch::Pending(const std::string& path) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.running.count(path) > 0;
}

bool ScenePrefetch::Ready(const std::string& path) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    auto it = s.running.find(path);
    // A deferred parse reports deferred, not ready, so on a single-threaded page only an offered
    // document makes this true.
    return it != s.running.end() && it->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void ScenePrefetch::Clear() {
    std::map<std::string, std::future<Parsed>> running;
    {
        State& s = S();
        std::lock_guard lock(s.mutex);
        running.swap(s.running);
    }
    for (auto& [path, future] : running) future.wait();
}

}  // namespace platform
