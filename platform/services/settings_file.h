#pragma once
// Small JSON settings files under assets/settings/. Paths are asset paths
// ("assets/settings/game.json", see Assets) or absolute.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

// The whole file as text, or nothing (logged with the path) when unreadable.
std::optional<std::string> ReadTextAsset(const std::string& path);

// The file parsed as a JSON object, or nothing (logged with the path and the
// parser's message) when missing, malformed or not an object.
std::optional<nlohmann::json> ReadSettingsFile(const std::string& path);

// assets/settings/game.json: settings of the program that are not code.
struct GameSettings {
    std::string privacyPolicyUrl;  // "privacyPolicyUrl"

    // Missing file or field: logged, field left empty.
    static GameSettings Load(const std::string& path);
};

}  // namespace platform
