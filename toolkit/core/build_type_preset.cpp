/*
 * Converts build presets to text and reads them back from JSON, using BuildTypePresetName in both
 * directions so that a written preset reads back as the same value.
 */
#include "toolkit/core/build_type_preset.h"

namespace Orvane::Core::Build {

const char* BuildTypePresetName(BuildTypePreset preset) {
    switch (preset) {
        case BuildTypePreset::None: return "None";
        case BuildTypePreset::Debug: return "Debug";
        case BuildTypePreset::Release: return "Release";
        case BuildTypePreset::Master: return "Master";
    }
    // Reached only by a value outside the enumerators, such as a cast of 7.
    return "None";
}

}  // namespace Orvane::Core::Build

namespace platform {

using Orvane::Core::Build::BuildTypePreset;

void FieldCodec<BuildTypePreset>::Read(const nlohmann::json& j, BuildTypePreset& v, ReadContext&) {
    constexpr BuildTypePreset all[] = {BuildTypePreset::None, BuildTypePreset::Debug, BuildTypePreset::Release,
                                       BuildTypePreset::Master};
    // Numbers are compared as 64-bit values, so 4294967298 is not cut down to 2 and taken for
    // Release. When nothing matches, `v` keeps its old value.
    for (auto p : all)
        if ((j.is_string() && j == Orvane::Core::Build::BuildTypePresetName(p)) ||
            (j.is_number_integer() && j.get<int64_t>() == static_cast<int32_t>(p))) {
            v = p;
            return;
        }
    detail::FieldTypeError("\"None\", \"Debug\", \"Release\" or \"Master\" (or 0 to 3)", j);
}

nlohmann::json FieldCodec<BuildTypePreset>::Write(BuildTypePreset v) {
    return Orvane::Core::Build::BuildTypePresetName(v);
}

}  // namespace platform
