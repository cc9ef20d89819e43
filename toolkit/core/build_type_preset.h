#pragma once
// BuildTypePreset: the build presets, compared by value (None < Debug < Release < Master).
// In files: the name ("Release") or the number (2).
#include <cstdint>
#include <string>

#include "platform/scene/field_visitor.h"

namespace Orvane::Core::Build {

enum class BuildTypePreset : int32_t { None = 0, Debug = 1, Release = 2, Master = 3 };

const char* BuildTypePresetName(BuildTypePreset preset);

}  // namespace Orvane::Core::Build

namespace platform {
template <>
struct FieldCodec<Orvane::Core::Build::BuildTypePreset> {
    static void Read(const nlohmann::json& j, Orvane::Core::Build::BuildTypePreset& v, ReadContext&);
    static nlohmann::json Write(Orvane::Core::Build::BuildTypePreset v);
};
}  // namespace platform
