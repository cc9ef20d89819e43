#pragma once
// The world as JSON, for `quellix run --dump` and tests: each loaded scene with
// its path and build index, each object by hierarchy path with its active
// flag, world pose and components (type, fields and run-time state).
#include <nlohmann/json.hpp>

namespace platform {

nlohmann::json DumpWorld();

}  // namespace platform
