// Scene and prefab files: any bytes either build a scene or give a message.
#include "platform/core/json_reader.h"
#include "platform/core/world.h"
#include "platform/scene/scene_loader.h"
#include "tests/fuzz/fuzz_support.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    auto doc = platform::ParseJson(fuzz::Text(data, size), "fuzz.json");
    if (!doc) return 0;
    {
        auto built = platform::SceneLoader::BuildFromJson(*doc, "fuzz.json", -1);
        if (!built.scene && built.error.empty()) __builtin_trap();  // a failure must say why
    }
    platform::World::FlushDestroys();
    return 0;
}
