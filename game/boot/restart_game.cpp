/*
 * Ask fills and shows the question panel, and each answer hides it before any level load starts.
 * The continue button and its label are optional, but LevelController and _confirmPanel must
 * exist.
 */
#include "game/boot/restart_game.h"

#include "game/level_flow/level_controller.h"
#include "game/progress/level_numbers.h"
#include "platform/core/event_stream.h"
#include "platform/scene/field_visitor.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"

void RestartGame::RestartGameClicked() { LevelController::Instance->LoadLevel(0, true); }

void RestartGame::Ask() {
    const LevelController& levels = *LevelController::Instance;
    const int count = static_cast<int>(levels._levelsScenes.size());
    const int highest = levels._maxLevel;
    // With highest 11 and current 4 the offer shows; with both at 4 it does not. The second test
    // matters only for a negative _currentLevel.
    const bool offer = highest > levels._currentLevel && highest > 0;
    if (platform::GameObject* button = _continueButton.GetOrNull()) button->SetActive(offer);
    // Without an offer the label keeps its old text, since its button is hidden.
    if (platform::Text* label = _continueLabel.GetOrNull(); label && offer) {
        const int round = LevelNumbers::Round(highest, count);
        label->SetText(round > 1 ? LevelNumbers::Localized("CONTINUE_AT_LEVEL_ROUND", LevelNumbers::Shown(highest, count), round)
                                 : LevelNumbers::Localized("CONTINUE_AT_LEVEL", LevelNumbers::Shown(highest, count)));
    }
    platform::GameObject& panel = *_confirmPanel;
    panel.SetActive(true);
    if (auto* group = panel.GetComponent<platform::CanvasGroup>()) {
        // Starts from transparent because an earlier fade leaves the group at 1; a panel without a
        // group appears at once.
        group->SetAlpha(0.0f);
        platform::DoFade(*group, 1.0f, kFadeDuration);
    }
    // Here -1 means that no continue was offered.
    platform::EventStream::Emit("restart_question", {{"continueTo", offer ? highest : -1}});
}

void RestartGame::Confirm() {
    _confirmPanel->SetActive(false);
    RestartGameClicked();
}

void RestartGame::ContinueFromHighest() {
    _confirmPanel->SetActive(false);
    // Reads _maxLevel again instead of keeping the value Ask saw.
    LevelController::Instance->LoadLevel(LevelController::Instance->_maxLevel, true);
}

void RestartGame::Cancel() { _confirmPanel->SetActive(false); }

void RestartGame::VisitFields(platform::FieldVisitor& v) {
    v("_confirmPanel", _confirmPanel);
    v("_continueButton", _continueButton);
    v("_continueLabel", _continueLabel);
}
