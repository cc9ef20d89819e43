/*
 * Reads text and JSON assets in layers: ReadTextAsset fetches the text, ReadSettingsFile parses
 * it, and GameSettings::Load picks out the fields. Each layer logs the problems it detects itself,
 * so a caller that gets nothing back need not log again.
 */
#include "platform/services/settings_file.h"

#include "platform/core/assets.h"
#include "platform/core/json_reader.h"
#include "platform/core/log.h"

namespace platform {

std::optional<std::string> ReadTextAsset(const std::string& path) {
    std::string error;
    auto text = Assets::ReadText(path, &error);
    if (!text) Log::Error("Cannot read " + Assets::Resolve(path) + ": " + error);
    return text;
}

std::optional<nlohmann::json> ReadSettingsFile(const std::string& path) {
    auto text = ReadTextAsset(path);
    if (!text) return std::nullopt;
    std::string error;
    auto parsed = ParseJson(*text, path, &error);
    if (!parsed) {
        Log::Error(error);
        return std::nullopt;
    }
    nlohmann::json& json = *parsed;
    // Valid JSON can still be an array or a number; callers rely on an object for looking up
    // fields by key.
    if (!json.is_object()) {
        Log::Error(path + ": expected a JSON object at the top");
        return std::nullopt;
    }
    return parsed;
}

GameSettings GameSettings::Load(const std::string& path) {
    GameSettings settings;
    auto json = ReadSettingsFile(path);
    if (!json) return settings;
    // The checks run in this order because get<std::string>() throws on a value that is not a
    // string.
    auto url = json->find("privacyPolicyUrl");
    if (url == json->end() || !url->is_string() || url->get<std::string>().empty())
        Log::Error(path + ": \"privacyPolicyUrl\" must be a non-empty string");
    else
        settings.privacyPolicyUrl = url->get<std::string>();
    return settings;
}

}  // namespace platform
