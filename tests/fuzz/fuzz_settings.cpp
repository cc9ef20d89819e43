// Settings files: physics, renderer and game settings from any bytes.
#include "platform/core/json_reader.h"
#include "platform/physics/physics_settings.h"
#include "platform/render/render_pipeline.h"
#include "tests/fuzz/fuzz_support.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    auto doc = platform::ParseJson(fuzz::Text(data, size), "settings.json");
    // Text that does not parse ends the run here, so both readers below work on one parsed
    // document, of any shape.
    if (!doc) return 0;
    std::string error;
    (void)platform::PhysicsSettings::Parse(*doc, &error);
    // Made anew for each input, so settings applied by one run cannot reach the next.
    platform::RenderPipeline pipeline;
    (void)pipeline.ApplySettings(*doc, "renderer.json");
    return 0;
}
