// Level packs (data assets) from any bytes, read from a file as the game does.
#include <unistd.h>

#include <fstream>
#include <string>

#include "game/level_flow/level_pack.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    static const std::string path = "/tmp/quellix-fuzz-pack-" + std::to_string(::getpid()) + ".json";
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    std::string error;
    auto pack = Orvane::Core::DataAssets::Load<LevelPack>(path, &error);
    if (!pack && error.empty()) __builtin_trap();  // a failure must say why
    Orvane::Core::DataAssets::Clear();
    return 0;
}
