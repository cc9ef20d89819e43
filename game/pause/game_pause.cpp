/*
 * Polls the ad and focus state and acts only on changes: Update compares the current reason with
 * _paused and calls Pause or Resume when the two disagree. The state is static, so there is one
 * pause for the whole game.
 */
#include "game/pause/game_pause.h"

#include "platform/app/app_focus.h"
#include "platform/app/frame_hooks.h"
#include "platform/audio/audio_system.h"
#include "platform/core/event_stream.h"
#include "platform/services/services_system.h"
#include "platform/services/video_ads.h"
#include "platform/time/time.h"

using platform::AppFocus;
using platform::Time;

std::string GamePause::Reason() {
    // Started is tested first, so the ad service is not asked before the services are up.
    if (platform::ServicesSystem::Started() && platform::ServicesSystem::VideoAds().Showing()) return "video_ad";
    if (AppFocus::InBackground()) return "background";
    if (!AppFocus::Focused()) return "focus_lost";
    return "";
}

void GamePause::Update() {
    const std::string reason = Reason();
    // A new reason during a pause changes nothing. Pausing twice would save scale 0 in
    // _scaleBefore, and Resume would then leave the game frozen.
    if (!reason.empty() && !_paused) Pause(reason);
    else if (reason.empty() && _paused) Resume();
}

void GamePause::Pause(const std::string& reason) {
    _paused = true;
    _scaleBefore = Time::Scale();
    Time::SetScale(0.0);
    platform::AudioSystem::SetPaused(true);
    platform::EventStream::Emit("game_pause", {{"paused", true}, {"reason", reason}, {"gameTime", Time::GameTime()}});
}

void GamePause::Resume() {
    _paused = false;
    Time::SetScale(_scaleBefore);
    platform::AudioSystem::SetPaused(false);
    platform::EventStream::Emit("game_pause", {{"paused", false}, {"reason", ""}, {"gameTime", Time::GameTime()}});
}

void GamePause::Reset() {
    if (_paused) Resume();
}

void RegisterPause() {
    platform::FrameHooks::Add(platform::FrameStage::Input, {nullptr, "game.pause"}, [] { GamePause::Update(); },
                              GamePause::kHookOrder);
}
