/*
 * Keeps a process-wide map from type name to factory and builds renderer features from it.
 * Register fills the map; Create looks a name up, runs its factory on the settings and turns a
 * failure into a null result with text in `error`. One mutex guards the map for every function
 * here.
 */
#include "platform/render/renderer_feature.h"

#include <map>
#include <mutex>

namespace platform {

namespace {
std::mutex g_mutex;
std::map<std::string, RendererFeatureFactory>& Factories() {
    // Built on first use, so registering during static initialisation also works.
    static std::map<std::string, RendererFeatureFactory> factories;
    return factories;
}
}  // namespace

void RendererFeatureRegistry::Register(const std::string& type, RendererFeatureFactory factory) {
    const std::lock_guard lock(g_mutex);
    Factories()[type] = std::move(factory);
}

bool RendererFeatureRegistry::Has(const std::string& type) {
    const std::lock_guard lock(g_mutex);
    return Factories().count(type) > 0;
}

std::vector<std::string> RendererFeatureRegistry::Types() {
    const std::lock_guard lock(g_mutex);
    std::vector<std::string> types;
    for (const auto& [type, factory] : Factories()) types.push_back(type);
    return types;
}

std::unique_ptr<RendererFeature> RendererFeatureRegistry::Create(const std::string& type,
                                                                 const nlohmann::json& settings,
                                                                 std::string& error) {
    // The factory is copied out under the lock and run after its release. g_mutex is not
    // recursive, so the Types() call below, or a factory that uses the registry, must not run
    // while it is held.
    RendererFeatureFactory factory;
    {
        const std::lock_guard lock(g_mutex);
        auto it = Factories().find(type);
        if (it != Factories().end()) factory = it->second;
    }
    if (!factory) {
        std::string known;
        for (const auto& t : Types()) known += (known.empty() ? "" : ", ") + t;
        error = "unknown renderer feature type '" + type + "' (registered: " +
                (known.empty() ? "none" : known) + ")";
        return nullptr;
    }
    try {
        auto feature = factory(settings, error);
        if (!feature && error.empty()) error = "feature '" + type + "' could not be created";
        return feature;
    } catch (const std::exception& e) {
        error = "feature '" + type + "': " + e.what();
        return nullptr;
    }
}

}  // namespace platform
