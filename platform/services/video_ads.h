#pragma once
// Simulated full-screen video ad network. Show() never reports from inside
// itself: results reach the callback from Update(), once per frame on the
// main thread. The game is not paused while an ad shows.
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/services/ads_settings.h"

namespace platform {

struct ShowOptions {
    std::function<void(ShowResult)> resultCallback;  // may be empty: the result is dropped
};

// What the ad overlay draws while an ad is on screen.
struct VideoAdState {
    std::string placement;      // "video", "rewardedVideo"
    bool testMode = false;      // draw the "Test ad" label
    double elapsedSeconds = 0;  // real time since the ad appeared
    double remainingSeconds = 0;  // the countdown, down to 0
    bool skipAvailable = false;   // show the skip button (calls Skip())
    bool closeAvailable = false;  // show the close button (calls Close())
};

class VideoAds {
public:
    static constexpr double kSkipAfterSeconds = 3.0;
    static constexpr const char* kTestAdLabel = "Test ad";

    explicit VideoAds(AdsSettings settings = {});
    void SetSettings(AdsSettings settings);
    const AdsSettings& Settings() const { return _settings; }
    // --ads finished|skipped|failed: every show ends so; wins over the file.
    void SetForcedResult(std::optional<ShowResult> result) { _forced = result; }
    void SetSeed(std::uint32_t seed) { _random.seed(seed); }  // fill-rate draws

    void Initialize(const std::string& gameId, bool testMode);  // empty id: logged, stays off
    bool IsInitialized() const { return _initialized; }
    bool TestMode() const { return _testMode; }

    // Requests an ad; emits "ad_request". Not initialised, no fill or an ad
    // already on screen: the callback gets Failed at the next Update().
    void Show(const std::string& placement, ShowOptions options = {});
    // Advances the shown ad by real time and reports finished ads ("ad_result").
    void Update(double realDeltaSeconds);

    const VideoAdState* Showing() const { return _showing ? &*_showing : nullptr; }  // null: no ad
    bool Skip();   // the skip button: ends the ad as Skipped once available
    bool Close();  // the close button: ends the ad as Finished once the countdown is over

private:
    struct Pending {
        std::string placement;
        std::function<void(ShowResult)> callback;
        ShowResult result;
    };
    void Refresh();
    void End(ShowResult result);
    std::optional<ShowResult> FixedResult() const { return _forced ? _forced : _settings.fixedResult; }

    AdsSettings _settings;
    std::optional<ShowResult> _forced;
    std::mt19937 _random{20240601u};
    bool _initialized = false;
    bool _testMode = false;
    std::optional<VideoAdState> _showing;
    bool _justShown = false;
    std::function<void(ShowResult)> _showingCallback;
    std::vector<Pending> _pending;
};

}  // namespace platform
