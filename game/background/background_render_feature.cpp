/*
 * Builds the background feature from renderer settings and queues its pass for drawing.
 * MakeFeature checks and reads the JSON into _settings, Create copies those into a new pass, and
 * AddRenderPasses enqueues it.
 */
#include "game/background/background_render_feature.h"

#include "game/background/background_registry.h"

#include <set>
#include <string>

void BackgroundRenderFeature::Create() {
    _backgroundRenderPass = std::make_unique<BackgroundRenderPass>();
    _backgroundRenderPass->SetEvent(_settings._renderPassEvent);
    // The pass gets its values here, so _settings must be filled before Create.
    _backgroundRenderPass->_material = _settings._material;
}

void BackgroundRenderFeature::AddRenderPasses(platform::PassQueue& renderer, const platform::CameraData&) {
    // Nothing is queued before Create. The feature keeps ownership of the pass.
    if (_backgroundRenderPass) renderer.EnqueuePass(*_backgroundRenderPass);
}

namespace {

std::unique_ptr<platform::RendererFeature> MakeFeature(const nlohmann::json& settings, std::string& error) {
    if (!settings.is_object()) {
        error = "settings must be an object, got " + settings.dump();
        return nullptr;
    }
    auto feature = std::make_unique<BackgroundRenderFeature>();
    // A misspelt field would otherwise be dropped without a word.
    auto names = platform::FieldVisitor::Names();
    // The same VisitFields lists the names and later reads the values, so a newly visited field is
    // accepted without a second list; only the error text below names the fields by hand.
    feature->_settings.VisitFields(names);
    const std::set<std::string> known(names.FieldNames().begin(), names.FieldNames().end());
    for (const auto& [key, value] : settings.items()) {
        if (!known.count(key)) {
            error = "unknown field '" + key + "' (expected _renderPassEvent or _material)";
            return nullptr;
        }
    }
    platform::ReadContext context;
    context.file = "renderer settings";
    auto reader = platform::FieldVisitor::Reader(settings, context);
    try {
        feature->_settings.VisitFields(reader);
    } catch (const platform::FieldError& e) {
        // The reader still knows which field it was on when the value was rejected.
        error = "field '" + reader.CurrentField() + "': " + e.what();
        return nullptr;
    }
    return feature;
}

}  // namespace

void RegisterBackground() { platform::RendererFeatureRegistry::Register(BackgroundRenderFeature::kTypeName, MakeFeature); }
