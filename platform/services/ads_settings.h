#pragma once
// assets/settings/ads.json: the identifiers at the ad networks and how the
// simulated video ads behave.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

// Outcome of a video ad, as the network reports it.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

const char* ShowResultName(ShowResult result);                 // "failed", "skipped", "finished"
std::optional<ShowResult> ParseShowResult(std::string_view text);  // the inverse; nothing if unknown

struct AdsSettings {
    std::string videoGameId;             // "videoGameId"
    std::string bannerUnitIdTest;        // "bannerUnitIdTest"
    std::string bannerUnitIdProduction;  // "bannerUnitIdProduction"
    double adLengthSeconds = 5.0;        // "adLengthSeconds", > 0
    double fillRate = 1.0;               // "fillRate", 0..1: share of requests that get an ad
    std::optional<ShowResult> fixedResult;  // "fixedResult": null or a result name (scripted runs)

    // Every bad field is logged with the file name and keeps its default.
    static AdsSettings FromJson(const nlohmann::json& json, std::string_view source);
    static AdsSettings Load(const std::string& path);
};

}  // namespace platform
