/*
 * Waits for a win on the last entry of the level list and shows the finale page once the following
 * level is in place. OnLevelEnd only notes the due level index in _showAt; Update compares it with
 * the current level each frame and either calls Show or drops it. Show reads the round and the
 * stars afresh, so it also works when called directly.
 */
#include "game/progress/finale.h"

#include <nlohmann/json.hpp>

#include "game/level_flow/level_controller.h"
#include "game/level_flow/save_manager.h"
#include "game/progress/level_numbers.h"
#include "platform/audio/audio_source.h"
#include "platform/core/event_stream.h"
#include "platform/render/particle_system.h"
#include "platform/scene/field_visitor.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"

namespace {
using LevelEndHandler = platform::Delegate<bool>;
}

int Finale::StarsCollected(int levelCount) {
    int stars = 0;
    for (int slot = 0; slot < levelCount; ++slot) stars += SaveManager::LoadStars(slot);
    return stars;
}

void Finale::Start() {
    if (!LevelController::Instance) return;
    LevelController::Instance->_onLevelEnd.Subscribe(LevelEndHandler::Bind<&Finale::OnLevelEnd>(this));
    _subscribed = true;
}

void Finale::OnDestroy() {
    // _subscribed keeps this from removing a handler that Start never added; the controller may
    // also be gone already at teardown.
    if (_subscribed && LevelController::Instance)
        LevelController::Instance->_onLevelEnd.Unsubscribe(LevelEndHandler::Bind<&Finale::OnLevelEnd>(this));
    _subscribed = false;
}

void Finale::OnLevelEnd(bool win) {
    const LevelController& levels = *LevelController::Instance;
    const int count = static_cast<int>(levels._levelsScenes.size());
    // With 60 levels, winning index 59 or 119 gives slot 59, so _showAt becomes 60 or 120. An
    // empty list never sets it.
    if (win && count > 0 && LevelNumbers::Slot(levels._currentLevel, count) == count - 1)
        _showAt = levels._currentLevel + 1;
}

void Finale::Update() {
    if (_showAt < 0) return;
    const LevelController* levels = LevelController::Instance.GetOrNull();
    if (!levels) return;
    if (levels->_currentLevel == _showAt - 1) return;  // still on the last level's win screen
    // The next round's first level is in place, the cover about to slide off
    // it: the page comes now, so the level is never seen playable without it.
    if (levels->_currentLevel == _showAt) {
        // The index changes before the level's entities exist; returning here keeps _showAt, so
        // the next frame tries again.
        if (!levels->_levelEntities) return;
        Show();
    } else if (levels->IsBusy()) {
        // During a transition the index may not be final, so the decision waits until the
        // controller is free.
        return;
    }
    _showAt = -1;  // any other level: none
}

void Finale::Show() {
    const LevelController* levels = LevelController::Instance.GetOrNull();
    const int count = levels ? static_cast<int>(levels->_levelsScenes.size()) : 0;
    // Index 60 of 60 levels is round 2, which is also the value used when there is no controller.
    const int round = levels ? LevelNumbers::Round(levels->_currentLevel, count) : 2;
    const int stars = StarsCollected(count);
    if (platform::Text* label = _starsLabel.GetOrNull())
        label->SetText(LevelNumbers::Format("{0} / {1}", stars, count * SaveManager::kMaxStars));
    if (platform::Text* label = _roundLabel.GetOrNull()) label->SetText(LevelNumbers::Localized("FINALE_ROUND", round));
    if (platform::GameObject* page = _page.GetOrNull()) {
        page->SetActive(true);
        if (auto* group = page->GetComponent<platform::CanvasGroup>()) {
            // Alpha starts from 0 on every showing, since the last fade left it at 1.
            group->SetAlpha(0.0f);
            platform::DoFade(*group, 1.0f, kFadeDuration);
        }
    }
    if (platform::ParticleSystem* confetti = _confetti.GetOrNull()) confetti->Play(true);
    if (platform::AudioSource* sound = _sound.GetOrNull()) sound->Play();
    platform::EventStream::Emit("finale", {{"round", round}, {"stars", stars}, {"maxStars", count * SaveManager::kMaxStars}});
}

void Finale::Close() {
    if (platform::GameObject* page = _page.GetOrNull()) page->SetActive(false);
}

void Finale::VisitFields(platform::FieldVisitor& v) {
    v("_page", _page);
    v("_starsLabel", _starsLabel);
    v("_roundLabel", _roundLabel);
    v("_confetti", _confetti);
    v("_sound", _sound);
}

void Finale::DumpState(nlohmann::json& out) const { out["showAt"] = _showAt; }
