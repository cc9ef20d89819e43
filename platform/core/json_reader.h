#pragma once
// The one way game data JSON is parsed: every error the JSON library can
// raise comes back as a message naming the source, never as an exception.
// Refused on top of malformed text: nesting deeper than kMaxJsonDepth (deep
// trees overflow the stack of whatever walks them later) and a key given
// twice in one object (which copy wins is a trap for the designer).
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace platform {

inline constexpr int kMaxJsonDepth = 64;

// Parsed JSON, or nullopt with `error` set to "SOURCE: problem".
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view source,
                                        std::string* error = nullptr);

}  // namespace platform
