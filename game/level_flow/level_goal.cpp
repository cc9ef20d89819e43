/*
 * Drives the goal panel by polling the level controller in Update. On the frame the level turns
 * playable, Prepare counts the pieces, picks the term and sets up the cards; the same Update then
 * decides visibility, so the panel opens on fresh content. SetShowing runs only when visibility
 * changes, and the first showing after a Prepare also emits the detailed event. A win, received
 * through the controller's level-end event, merges the level's kinds into the store that a later
 * Prepare reads.
 */
#include "game/level_flow/level_goal.h"

#include <array>

#include <nlohmann/json.hpp>

#include "game/ball/ball_controller.h"
#include "game/level_flow/level_controller.h"
#include "game/level_flow/piece_card.h"
#include "game/level_flow/save_manager.h"
#include "game/level_objects/entity.h"
#include "game/level_objects/piece_kind.h"
#include "platform/core/event_stream.h"
#include "platform/core/log.h"
#include "platform/scene/field_visitor.h"
#include "platform/services/localization.h"
#include "platform/services/services_system.h"
#include "platform/ui/text.h"

namespace {
using LevelEndHandler = platform::Delegate<bool>;

bool ActiveInHierarchy(const platform::Ref<platform::GameObject>& ref) {
    const platform::GameObject* go = ref.GetOrNull();
    return go && go->ActiveInHierarchy();
}
}  // namespace

// Only whether a count is above zero matters: 3 and 0 give GOAL_FALL, 0 and 0 give GOAL_ANY.
const char* LevelGoal::GoalTerm(int mustFall, int mustStay) {
    if (mustFall > 0 && mustStay > 0) return "GOAL_FALL_KEEP";
    if (mustFall > 0) return "GOAL_FALL";
    if (mustStay > 0) return "GOAL_KEEP";
    return "GOAL_ANY";
}

void LevelGoal::Start() {
    for (const platform::Ref<PieceCard>& card : _cards)
        if (card && !card->Kind())
            platform::Log::Warning("LevelGoal: the card '" + card->GetGameObject().HierarchyPath() +
                                   "' names no kind of piece; it never shows");
    if (LevelController* levels = LevelController::Instance.GetOrNull()) {
        levels->_onLevelEnd.Subscribe(LevelEndHandler::Bind<&LevelGoal::OnLevelEnd>(this));
        _subscribed = true;
    }
}

void LevelGoal::OnDestroy() {
    // The controller may be gone before this object, so the flag alone is not enough to reach
    // through Instance.
    if (_subscribed && LevelController::Instance)
        LevelController::Instance->_onLevelEnd.Unsubscribe(LevelEndHandler::Bind<&LevelGoal::OnLevelEnd>(this));
    _subscribed = false;
}

void LevelGoal::Update() {
    LevelController* levels = LevelController::Instance.GetOrNull();
    if (!levels) return;
    // _levelEntities gains a value when LevelRoot::Start hands over the pieces; Prepare
    // dereferences it, so this test must come first.
    const bool playable = !levels->IsBusy() && levels->_levelEntities.has_value();
    // Only the change from unplayable to playable prepares, so a new attempt gets fresh counts
    // once an unplayable frame has been seen in between.
    if (playable && !_wasPlayable) Prepare();
    _wasPlayable = playable;
    const bool show = playable && ShouldShow();
    if (show != _showing) SetShowing(show);
}

bool LevelGoal::ShouldShow() const {
    const LevelController& levels = *LevelController::Instance;
    // Until the first throw; an end screen says the rest.
    if (const BallController* ball = BallController::Instance.GetOrNull(); ball && ball->IsLaunched()) return false;
    if (ActiveInHierarchy(levels._winGroup) || ActiveInHierarchy(levels._looseGroup)) return false;
    for (const auto& panel : _hideWhileActive)
        if (ActiveInHierarchy(panel)) return false;
    return true;
}

void LevelGoal::Prepare() {
    const LevelController& levels = *LevelController::Instance;
    _mustFall = _mustStay = _levelKinds = 0;
    std::array<glm::vec4, kPieceKindCount> colors{};
    for (const platform::Ref<Entity>& ref : *levels._levelEntities) {
        const Entity* entity = ref.GetOrNull();
        if (!entity) continue;
        const PieceKind kind = KindOf(*entity);
        // The first piece of a kind sets the colour for its card; later ones are ignored.
        if (!(_levelKinds & PieceBit(kind))) colors[static_cast<int>(kind)] = PieceColor(*entity);
        _levelKinds |= PieceBit(kind);
        // Either-way pieces count as a kind but not towards the goal numbers.
        if (entity->DontCareAboutFall()) continue;
        (entity->MustFall() ? _mustFall : _mustStay)++;
    }
    // Striped blocks are what the goal line itself explains.
    _newKinds = _levelKinds & ~SaveManager::LoadPiecesMet() & ~PieceBit(PieceKind::MustFall);
    // Example: striped blocks and a bomb give _levelKinds 1 | 8 = 9; with nothing met yet,
    // _newKinds is 8. On level 3, a bomb card whose _firstLevel is 2 clears that bit and hides.
    for (const platform::Ref<PieceCard>& ref : _cards) {
        PieceCard* card = ref.GetOrNull();
        if (!card) continue;
        const std::optional<PieceKind> kind = card->Kind();
        if (kind && !card->NewOn(levels._currentLevel)) _newKinds &= ~PieceBit(*kind);
        if (kind && (_newKinds & PieceBit(*kind))) card->Show(colors[static_cast<int>(*kind)]);
        else card->Hide();
    }
    if (platform::GameObject* hint = _hint.GetOrNull()) hint->SetActive(levels._currentLevel == _hintLevel);
    _term = GoalTerm(_mustFall, _mustStay);
    if (platform::Text* label = _label.GetOrNull())
        label->SetText(platform::ServicesSystem::Localization().GetTranslation(_term));
    _announced = false;
}

void LevelGoal::SetShowing(bool show) {
    _showing = show;
    if (platform::GameObject* panel = _panel.GetOrNull()) panel->SetActive(show);
    platform::EventStream::Emit("goal", {{"showing", show}});
    if (!show || _announced) return;
    _announced = true;
    nlohmann::json cards = nlohmann::json::array();
    for (int i = 0; i < kPieceKindCount; ++i)
        if (_newKinds & (1 << i)) cards.push_back(PieceName(static_cast<PieceKind>(i)));
    // The hint is read after the panel is switched, since being active in the hierarchy depends on
    // the parents too.
    platform::EventStream::Emit("level_goal", {{"term", _term}, {"mustFall", _mustFall}, {"mustStay", _mustStay},
                                               {"hint", ActiveInHierarchy(_hint)}, {"cards", cards}});
}

void LevelGoal::OnLevelEnd(bool win) {
    if (!win) return;
    const int met = SaveManager::LoadPiecesMet();
    // Skips the store write when the win adds no kind: met 9 with level kinds 8 stays 9.
    if ((met | _levelKinds) != met) SaveManager::SavePiecesMet(met | _levelKinds);
}

void LevelGoal::VisitFields(platform::FieldVisitor& v) {
    v("_panel", _panel);
    v("_label", _label);
    v("_hint", _hint);
    v("_cards", _cards);
    v("_hideWhileActive", _hideWhileActive);
    v("_hintLevel", _hintLevel);
}

void LevelGoal::DumpState(nlohmann::json& out) const {
    out["term"] = _term;
    out["showing"] = _showing;
    out["newPieces"] = _newKinds;
}
