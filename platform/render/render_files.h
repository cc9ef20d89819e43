#pragma once
// Internal: reads a whole text file through SDL's file layer (works on Android assets too).
#include <string>

namespace platform::render_detail {

bool ReadTextFile(const std::string& path, std::string& text, std::string& error);

}  // namespace platform::render_detail
