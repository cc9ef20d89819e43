/*
 * Loads pipeline settings and runs one camera's frame, mixing built-in stages with custom passes.
 * Settings are checked in full before they replace the current shadows and features. For each
 * camera, active features queue their passes, the caller's extra passes are added, and all are
 * sorted by event. Every pass is then configured, executed between the stages according to its
 * event, and cleaned up. Standard exceptions from features and passes are logged, so one failure
 * doesn't stop the rest of the frame.
 */
#include "platform/render/render_pipeline.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/render/mesh.h"
#include "platform/core/assets.h"

namespace platform {

namespace {

// Works on a copy and assigns it only at the end, so an error leaves the caller's shadows
// unchanged. Fields not named in the JSON keep the values passed in.
bool ReadShadows(const nlohmann::json& json, const std::string& at, ShadowSettings& shadows,
                 std::string& error) {
    if (!json.is_object()) {
        error = at + ": \"shadows\" must be an object";
        return false;
    }
    ShadowSettings s = shadows;
    for (const auto& [key, value] : json.items()) {
        const bool number = value.is_number();
        // Each test joins key and type, so a known key with the wrong type ends in the same error
        // as an unknown key.
        if (key == "enabled" && value.is_boolean()) s.enabled = value.get<bool>();
        else if (key == "resolution" && value.is_number_integer()) s.resolution = value.get<int>();
        else if (key == "distance" && number) s.distance = value.get<float>();
        else if (key == "softness" && number) s.softness = value.get<float>();
        else if (key == "depthBias" && number) s.depthBias = value.get<float>();
        else if (key == "normalBias" && number) s.normalBias = value.get<float>();
        else {
            error = at + ": shadows field '" + key + "' is unknown or has the wrong type (" + value.dump() + ")";
            return false;
        }
    }
    if (s.resolution < 16 || s.resolution > 8192) {
        error = at + ": shadows.resolution must be 16..8192, got " + std::to_string(s.resolution);
        return false;
    }
    shadows = s;
    return true;
}

}  // namespace

// Returns false with the current settings still in place, whether the file can't be read or its
// content is refused.
bool RenderPipeline::LoadSettings(const std::string& path) {
    std::string error;
    const auto json = Assets::ReadJson(path, &error);
    if (!json) {
        Log::Error("Render pipeline: " + error);
        return false;
    }
    return ApplySettings(*json, path);
}

bool RenderPipeline::ApplySettings(const nlohmann::json& settings, std::string_view where) {
    const std::string at(where);
    auto fail = [&](const std::string& message) {
        Log::Error("Render pipeline: " + message);
        return false;
    };
    if (!settings.is_object()) return fail(at + ": settings must be a JSON object");
    // Starts from the current shadows, so a missing "shadows" object or field changes nothing.
    // Features differ: without a "features" key the new list is empty and the existing features
    // are removed.
    ShadowSettings shadows = _shadows;
    std::string error;
    if (settings.contains("shadows") && !ReadShadows(settings["shadows"], at, shadows, error)) return fail(error);

    std::vector<std::unique_ptr<RendererFeature>> features;
    if (settings.contains("features")) {
        const auto& list = settings["features"];
        if (!list.is_array()) return fail(at + ": \"features\" must be an array");
        for (size_t i = 0; i < list.size(); ++i) {
            const auto& entry = list[i];
            const std::string here = at + ": features[" + std::to_string(i) + "]";
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
                return fail(here + " needs a \"type\" string");
            const std::string type = entry["type"].get<std::string>();
            if (entry.contains("name") && !entry["name"].is_string()) return fail(here + ": \"name\" must be a string");
            if (entry.contains("active") && !entry["active"].is_boolean())
                return fail(here + ": \"active\" must be true or false");
            const nlohmann::json featureSettings = entry.value("settings", nlohmann::json::object());
            auto feature = RendererFeatureRegistry::Create(type, featureSettings, error);
            if (!feature) return fail(here + " (" + type + "): " + error);
            // An unnamed feature takes its type as its name, so two of the same type share it and
            // FindFeature returns the first. The name is set before AddFeature runs Create, whose
            // error log uses it.
            feature->SetName(entry.value("name", type));
            feature->SetActive(entry.value("active", true));
            features.push_back(std::move(feature));
        }
    }
    // Nothing in the pipeline has changed up to here; from this point no check can refuse the
    // settings.
    _shadows = shadows;
    // Destroys the old features, so pointers from FindFeature and references from AddFeature are
    // no longer valid.
    _features.clear();
    for (auto& feature : features) AddFeature(std::move(feature));
    return true;
}

RendererFeature& RenderPipeline::AddFeature(std::unique_ptr<RendererFeature> feature) {
    _features.push_back(std::move(feature));
    RendererFeature& added = *_features.back();
    // A feature whose Create throws is logged but stays in the list, and RenderCamera will still
    // ask it for passes while it is active.
    try {
        added.Create();
    } catch (const std::exception& e) {
        Log::Exception(e, "RendererFeature '" + added.Name() + "' Create");
    }
    return added;
}

// Calls Create again on the same objects, so a feature's Create has to cope with being run more
// than once.
void RenderPipeline::RecreateFeatures() {
    for (auto& feature : _features) {
        try {
            feature->Create();
        } catch (const std::exception& e) {
            Log::Exception(e, "RendererFeature '" + feature->Name() + "' Create");
        }
    }
}

// Finds inactive features too. The pipeline keeps ownership of the result.
RendererFeature* RenderPipeline::FindFeature(std::string_view name) const {
    for (const auto& feature : _features)
        if (feature->Name() == name) return feature.get();
    return nullptr;
}

std::shared_ptr<const Mesh> RenderPipeline::FullscreenMesh() { return Mesh::Builtin("FullscreenQuad"); }

// Pass pointers are borrowed and must stay valid until FrameCleanup has run. Extra passes may
// contain null.
void RenderPipeline::RenderCamera(RenderContext& context, const CameraData& camera,
                                  const std::vector<RenderPass*>& extraPasses) {
    _queue.Clear();
    for (const auto& feature : _features) {
        if (!feature->IsActive()) continue;
        try {
            feature->AddRenderPasses(_queue, camera);
        } catch (const std::exception& e) {
            Log::Exception(e, "RendererFeature '" + feature->Name() + "' AddRenderPasses");
        }
    }
    // Reuses the member vector's storage from frame to frame. A pass must not call RenderCamera on
    // this same pipeline, as that would overwrite the list being walked.
    std::vector<RenderPass*>& passes = _passes;
    passes.assign(_queue.Passes().begin(), _queue.Passes().end());
    passes.insert(passes.end(), extraPasses.begin(), extraPasses.end());
    // Must come before the sort, which calls Event() on every entry.
    std::erase(passes, nullptr);
    // Few passes: an insertion sort keeps their order within an event without allocating.
    for (size_t i = 1; i < passes.size(); ++i)
        for (size_t j = i; j > 0 && static_cast<int>(passes[j]->Event()) < static_cast<int>(passes[j - 1]->Event()); --j)
            std::swap(passes[j], passes[j - 1]);

    auto guarded = [](RenderPass* pass, const char* point, auto&& call) {
        try {
            call();
        } catch (const std::exception& e) {
            Log::Exception(e, "RenderPass '" + pass->Name() + "' " + point);
        }
    };
    // All passes are configured before any executes, and before the context begins the camera.
    for (RenderPass* pass : passes) guarded(pass, "Configure", [&] { pass->Configure(camera); });

    context.BeginCamera(camera);
    context.DrawStage(RenderStage::Clear, camera);
    // Shared by the runUpTo calls and the final loop, so each pass executes once.
    size_t next = 0;
    // Runs the waiting passes up to and including the given event. With events 0, 260 and 500, the
    // first runs before Shadows, the second after Opaques because 260 is above BeforeOpaques
    // (250), and the third after Transparents.
    auto runUpTo = [&](RenderPassEvent last) {
        for (; next < passes.size() && static_cast<int>(passes[next]->Event()) <= static_cast<int>(last); ++next) {
            RenderPass* pass = passes[next];
            guarded(pass, "Execute", [&] { pass->Execute(context, camera); });
        }
    };
    runUpTo(RenderPassEvent::BeforeRendering);
    context.DrawStage(RenderStage::Shadows, camera);
    runUpTo(RenderPassEvent::BeforeOpaques);
    context.DrawStage(RenderStage::Opaques, camera);
    runUpTo(RenderPassEvent::BeforeTransparents);
    context.DrawStage(RenderStage::Transparents, camera);
    // Has no upper limit, so passes with events beyond AfterRendering still run, inside the
    // camera's frame.
    for (; next < passes.size(); ++next) {
        RenderPass* pass = passes[next];
        guarded(pass, "Execute", [&] { pass->Execute(context, camera); });
    }
    context.EndCamera(camera);

    // Reaches every pass, including those whose Configure or Execute threw, so resources taken
    // earlier can be released.
    for (RenderPass* pass : passes) guarded(pass, "FrameCleanup", [&] { pass->FrameCleanup(); });
}

}  // namespace platform
