/*
 * Turns the ads settings file into an AdsSettings whose fields start at their defaults. Load()
 * reads the file and passes the parsed JSON to FromJson(), which checks one key at a time, so a
 * bad value is logged and costs only its own field. If the file yields no JSON, the caller gets
 * plain defaults.
 */
#include "platform/services/ads_settings.h"

#include "platform/core/log.h"
#include "platform/services/settings_file.h"

namespace platform {

const char* ShowResultName(ShowResult result) {
    switch (result) {
        case ShowResult::Failed: return "failed";
        case ShowResult::Skipped: return "skipped";
        case ShowResult::Finished: return "finished";
    }
    return "failed";
}

std::optional<ShowResult> ParseShowResult(std::string_view text) {
    // Matching against ShowResultName() keeps both directions in step. The comparison is
    // case-sensitive, and a new enumerator must be added to this list as well as to the switch.
    for (auto r : {ShowResult::Failed, ShowResult::Skipped, ShowResult::Finished})
        if (text == ShowResultName(r)) return r;
    return std::nullopt;
}

namespace {
void ReadString(const nlohmann::json& json, const char* key, std::string& out,
                std::string_view source) {
    // Unlike the numbers, a missing string is reported as an error.
    auto it = json.find(key);
    if (it != json.end() && it->is_string() && !it->get<std::string>().empty())
        out = it->get<std::string>();
    else
        Log::Error(std::string(source) + ": \"" + key + "\" must be a non-empty string");
}

void ReadNumber(const nlohmann::json& json, const char* key, double& out, double min, double max,
                bool minExclusive, std::string_view source) {
    auto it = json.find(key);
    if (it == json.end()) return;  // optional: the default stands
    // get<double>() throws on a non-number, so -1.0 only fills the variable; the is_number() test
    // below is what rejects the value.
    double v = it->is_number() ? it->get<double>() : -1.0;
    // The lower bound can be exclusive: an adLengthSeconds of 0 is refused, while a fillRate of 0
    // is accepted.
    if (it->is_number() && v <= max && (minExclusive ? v > min : v >= min))
        out = v;
    else
        Log::Error(std::string(source) + ": \"" + key + "\" must be a number " +
                   (minExclusive ? "above " : "from ") + std::to_string(min) + " to " +
                   std::to_string(max) + "; keeping " + std::to_string(out));
}
}  // namespace

AdsSettings AdsSettings::FromJson(const nlohmann::json& json, std::string_view source) {
    AdsSettings s;
    ReadString(json, "videoGameId", s.videoGameId, source);
    ReadString(json, "bannerUnitIdTest", s.bannerUnitIdTest, source);
    ReadString(json, "bannerUnitIdProduction", s.bannerUnitIdProduction, source);
    ReadNumber(json, "adLengthSeconds", s.adLengthSeconds, 0.0, 600.0, true, source);
    ReadNumber(json, "fillRate", s.fillRate, 0.0, 1.0, false, source);
    auto fixed = json.find("fixedResult");
    // A missing key and an explicit null both mean no fixed result and log nothing.
    if (fixed != json.end() && !fixed->is_null()) {
        auto parsed = fixed->is_string() ? ParseShowResult(fixed->get<std::string>()) : std::nullopt;
        if (parsed)
            s.fixedResult = parsed;
        else
            Log::Error(std::string(source) +
                       ": \"fixedResult\" must be null, \"finished\", \"skipped\" or \"failed\"");
    }
    return s;
}

AdsSettings AdsSettings::Load(const std::string& path) {
    auto json = ReadSettingsFile(path);
    return json ? FromJson(*json, path) : AdsSettings{};
}

}  // namespace platform
