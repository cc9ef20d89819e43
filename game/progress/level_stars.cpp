/*
 * Counts ball launches per level and turns a win into one to three stars. Update watches the ball
 * and the current level index each frame; the controller's level-end event then makes OnLevelEnd
 * rate the count, save it if it beats the stored result, and animate the win screen. The count
 * therefore lives between the two: Update raises it, and either a level change or a win clears it.
 */
#include "game/progress/level_stars.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "game/ball/ball_controller.h"
#include "game/level_flow/level_controller.h"
#include "game/level_flow/save_manager.h"
#include "game/progress/level_numbers.h"
#include "platform/core/event_stream.h"
#include "platform/core/game_object.h"
#include "platform/scene/field_visitor.h"
#include "platform/services/localization.h"
#include "platform/services/services_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"

using platform::Ref;

namespace {
using LevelEndHandler = platform::Delegate<bool>;
constexpr float kFirstPop = 0.45f;  // the panel is half faded in
constexpr float kPopGap = 0.18f;
constexpr float kPopDuration = 0.3f;
}  // namespace

int LevelStars::StarsFor(int balls) { return balls <= 1 ? 3 : balls == 2 ? 2 : 1; }

const char* LevelStars::CaptionTerm(int stars) {
    return stars >= 3 ? "STARS_FIRST_BALL" : stars == 2 ? "STARS_SECOND_BALL" : "STARS_MORE_BALLS";
}

void LevelStars::Start() {
    if (!LevelController::Instance) return;
    LevelController::Instance->_onLevelEnd.Subscribe(LevelEndHandler::Bind<&LevelStars::OnLevelEnd>(this));
    _subscribed = true;
}

void LevelStars::OnDestroy() {
    // Only a handler that was added is removed, and only while the controller still exists.
    if (_subscribed && LevelController::Instance)
        LevelController::Instance->_onLevelEnd.Unsubscribe(LevelEndHandler::Bind<&LevelStars::OnLevelEnd>(this));
    _subscribed = false;
}

void LevelStars::Update() {
    const LevelController* levels = LevelController::Instance.GetOrNull();
    const BallController* ball = BallController::Instance.GetOrNull();
    if (!levels || !ball) return;
    // The level check comes before the launch check, so a launch first seen in the same frame as a
    // level change counts for the new level.
    if (levels->_currentLevel != _level) {
        _level = levels->_currentLevel;
        _balls = 0;
    }
    const bool launched = ball->IsLaunched();
    // Only the change from resting to launched counts, so a ball in flight for many frames adds
    // one. It must be seen at rest before another launch can count.
    if (launched && !_wasLaunched) ++_balls;
    _wasLaunched = launched;
}

void LevelStars::OnLevelEnd(bool win) {
    if (!win) return;  // a loss or a reload: the next ball counts on
    LevelController& levels = *LevelController::Instance;
    const int count = static_cast<int>(levels._levelsScenes.size());
    // Index 64 of 60 levels saves under slot 4, so later rounds improve the same entry.
    const int slot = LevelNumbers::Slot(levels._currentLevel, count);
    const int earned = StarsFor(_balls);
    const int stored = SaveManager::LoadStars(slot);
    if (earned > stored) SaveManager::SaveStars(slot, earned);  // the best result stays
    const int best = std::max(earned, stored);
    platform::EventStream::Emit("stars", {{"level", levels._currentLevel}, {"slot", slot}, {"balls", _balls},
                                          {"earned", earned}, {"best", best}});
    _lastEarned = earned;
    // Update clears the count only when the index changes; a replay of the same index relies on
    // this reset.
    _balls = 0;
    // The screen gets the stars of this win, not the best: a 1 after a stored 3 shows one star.
    ShowOnWinScreen(earned);
}

void LevelStars::ShowOnWinScreen(int stars) {
    for (size_t k = 0; k < _stars.size(); ++k) {
        platform::Image* star = _stars[k].GetOrNull();
        if (!star) continue;
        const bool earned = static_cast<int>(k) < stars;
        star->SetColor(earned ? _earnedColor : _missingColor);
        platform::Transform& t = star->GetTransform();
        // A pop left from an earlier win would go on writing the scale, so it is stopped before
        // the scale is set.
        platform::TweenSystem::KillTarget(&t);
        if (!earned) {
            t.SetLocalScale(glm::vec3(1.0f));
            continue;
        }
        t.SetLocalScale(glm::vec3(0.0f));
        // The stars pop one after another: the third, k = 2, starts after 0.45 + 2 * 0.18 = 0.81 s
        // and is full size at 1.11 s.
        platform::DoScale(t, 1.0f, kPopDuration).SetDelay(kFirstPop + kPopGap * static_cast<float>(k))
            .SetEase(platform::Ease::OutBack);
    }
    if (platform::Text* caption = _caption.GetOrNull())
        caption->SetText(platform::ServicesSystem::Localization().GetTranslation(CaptionTerm(stars)));
}

void LevelStars::VisitFields(platform::FieldVisitor& v) {
    v("_stars", _stars);
    v("_caption", _caption);
    v("_earnedColor", _earnedColor);
    v("_missingColor", _missingColor);
}

void LevelStars::DumpState(nlohmann::json& out) const {
    out["balls"] = _balls;
    out["lastEarned"] = _lastEarned;
}
