/*
 * Simulates an ad network as a small state machine with at most one ad on screen. Show either
 * starts an ad or queues a failure; Update advances the clock, and Skip, Close or a fixed result
 * ends the ad through End. Every outcome goes through _pending, which Update empties, so callbacks
 * run from there and not from inside Show, Skip or Close.
 */
#include "platform/services/video_ads.h"

#include "platform/core/event_stream.h"
#include "platform/core/log.h"

#include <algorithm>
#include <exception>

namespace platform {

VideoAds::VideoAds(AdsSettings settings) : _settings(std::move(settings)) {}

void VideoAds::SetSettings(AdsSettings settings) { _settings = std::move(settings); }

void VideoAds::Initialize(const std::string& gameId, bool testMode) {
    if (gameId.empty()) {
        Log::Error("VideoAds: cannot initialise without a game id; every show will fail");
        return;
    }
    _initialized = true;
    _testMode = testMode;
}

void VideoAds::Show(const std::string& placement, ShowOptions options) {
    EventStream::Emit("ad_request", {{"placement", placement}});
    // Moves the callback out of options, so it may run only once per request; each use returns
    // immediately.
    auto fail = [&] { _pending.push_back({placement, std::move(options.resultCallback), ShowResult::Failed}); };
    if (!_initialized || _showing) return fail();
    std::uniform_real_distribution<double> draw(0.0, 1.0);
    // The draw lies in [0, 1): a rate of 0 always fails, 0.25 fills about a quarter of requests,
    // and 1 uses no random number.
    if (_settings.fillRate < 1.0 && draw(_random) >= _settings.fillRate) return fail();
    if (FixedResult() == ShowResult::Failed) return fail();

    _showing = VideoAdState{};
    _showing->placement = placement;
    _showing->testMode = _testMode;
    _showingCallback = std::move(options.resultCallback);
    _justShown = true;
    Refresh();
}

// Derives the countdown and buttons from elapsedSeconds; needs an ad showing. With a 15 second ad
// and 4 seconds elapsed, 11 remain, skip is available and close is not.
void VideoAds::Refresh() {
    auto& s = *_showing;
    s.remainingSeconds = std::max(0.0, _settings.adLengthSeconds - s.elapsedSeconds);
    s.skipAvailable = s.elapsedSeconds >= kSkipAfterSeconds;
    s.closeAvailable = s.remainingSeconds <= 0.0;
}

// Requires an ad showing. The placement is copied before the state is reset, and clearing _showing
// lets the next Show succeed.
void VideoAds::End(ShowResult result) {
    _pending.push_back({_showing->placement, std::move(_showingCallback), result});
    _showingCallback = nullptr;
    _showing.reset();
}

bool VideoAds::Skip() {
    if (!_showing || !_showing->skipAvailable) return false;
    End(ShowResult::Skipped);
    return true;
}

bool VideoAds::Close() {
    if (!_showing || !_showing->closeAvailable) return false;
    End(ShowResult::Finished);
    return true;
}

void VideoAds::Update(double realDeltaSeconds) {
    if (_showing) {
        // The frame that showed the ad does not count towards its length.
        if (!_justShown) _showing->elapsedSeconds += std::max(0.0, realDeltaSeconds);
        _justShown = false;
        Refresh();
        // A scripted run plays the whole ad, then ends it as told.
        auto fixed = FixedResult();
        // End queues the result before the swap below, so it is reported in this same Update, even
        // when the fixed result is Skipped.
        if (fixed && _showing->closeAvailable) End(*fixed);
    }
    // Callbacks may show another ad: report from a copy.
    std::vector<Pending> ready;
    // Requests that fail inside a callback land in the emptied _pending and wait for the next
    // Update.
    ready.swap(_pending);
    for (auto& p : ready) {
        EventStream::Emit("ad_result", {{"placement", p.placement}, {"result", ShowResultName(p.result)}});
        if (!p.callback) continue;
        try {
            p.callback(p.result);
        } catch (const std::exception& e) {
            Log::Exception(e, "VideoAds result callback for " + p.placement);
        }
    }
}

}  // namespace platform
