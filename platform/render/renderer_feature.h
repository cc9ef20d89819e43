#pragma once
// Renderer features add passes to every camera's frame. The pipeline creates
// them from assets/settings/renderer.json through a name -> factory registry:
//   RendererFeatureRegistry::Register("BackgroundRenderFeature",
//       [](const nlohmann::json& settings, std::string& error) -> std::unique_ptr<RendererFeature> {...});
// Register before the pipeline loads its settings (an explicit call at start-up).
#include <nlohmann/json.hpp>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/render_pass.h"

namespace platform {

// The renderer's queue of passes for one camera's frame.
class PassQueue {
public:
    void EnqueuePass(RenderPass& pass) { _passes.push_back(&pass); }
    const std::vector<RenderPass*>& Passes() const { return _passes; }
    void Clear() { _passes.clear(); }

private:
    std::vector<RenderPass*> _passes;
};

class RendererFeature {
public:
    virtual ~RendererFeature() = default;
    // Called when the pipeline creates the feature, and again on RecreateFeatures:
    // build the passes from the current settings here.
    virtual void Create() = 0;
    // Called for every camera's frame: enqueue this feature's passes.
    virtual void AddRenderPasses(PassQueue& renderer, const CameraData& camera) = 0;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    bool IsActive() const { return _active; }
    void SetActive(bool active) { _active = active; }

private:
    std::string _name;
    bool _active = true;
};

// Builds a feature from its "settings" object; nullptr and `error` on bad settings.
using RendererFeatureFactory =
    std::function<std::unique_ptr<RendererFeature>(const nlohmann::json& settings, std::string& error)>;

class RendererFeatureRegistry {
public:
    static void Register(const std::string& type, RendererFeatureFactory factory);  // replaces
    static bool Has(const std::string& type);
    static std::vector<std::string> Types();
    // nullptr and `error` for an unknown type or bad settings.
    static std::unique_ptr<RendererFeature> Create(const std::string& type, const nlohmann::json& settings,
                                                   std::string& error);
};

}  // namespace platform
