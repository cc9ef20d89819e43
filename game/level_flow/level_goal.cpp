/*
 * Watches the level controller frame by frame and, once per level, counts the objects by what they
 * must do, turns the counts into a localization term and shows the translated line. An empty
 * _levelEntities marks the gap between levels and rearms the flag that keeps the line from
 * repeating.
 */
#include "game/level_flow/level_goal.h"

#include <nlohmann/json.hpp>

#include "game/end_screens/timed_message.h"
#include "game/level_flow/level_controller.h"
#include "game/level_objects/entity.h"
#include "platform/core/event_stream.h"
#include "platform/scene/field_visitor.h"
#include "platform/services/localization.h"
#include "platform/services/services_system.h"
#include "platform/ui/text.h"

const char* LevelGoal::GoalTerm(int mustFall, int mustStay) {
    if (mustFall > 0 && mustStay > 0) return "GOAL_FALL_KEEP";
    if (mustFall > 0) return "GOAL_FALL";
    if (mustStay > 0) return "GOAL_KEEP";
    return "GOAL_ANY";
}

void LevelGoal::Update() {
    LevelController* levels = LevelController::Instance.GetOrNull();
    if (!levels) return;
    if (!levels->_levelEntities) {  // between levels: the next one gets its line again
        _shownForThisLevel = false;
        return;
    }
    // Waiting here leaves the flag unset, so a busy controller or an open panel only delays the
    // line.
    if (_shownForThisLevel || levels->IsBusy()) return;
    if (_waitWhileActive && _waitWhileActive->ActiveInHierarchy()) return;
    _shownForThisLevel = true;
    ShowGoal();
}

void LevelGoal::ShowGoal() {
    int mustFall = 0, mustStay = 0;
    // Update has just tested both the instance and the optional, which are dereferenced here
    // without a check.
    for (const platform::Ref<Entity>& ref : *LevelController::Instance->_levelEntities) {
        const Entity* entity = ref.GetOrNull();
        // Objects free to do either join neither count: two that must fall and one free give 2 and
        // 0, hence GOAL_FALL.
        if (!entity || entity->DontCareAboutFall()) continue;
        (entity->MustFall() ? mustFall : mustStay)++;
    }
    _term = GoalTerm(mustFall, mustStay);
    if (platform::Text* label = _label.GetOrNull())
        label->SetText(platform::ServicesSystem::Localization().GetTranslation(_term));
    platform::EventStream::Emit("level_goal", {{"term", _term}, {"mustFall", mustFall}, {"mustStay", mustStay}});
    if (TimedMessage* message = _message.GetOrNull()) message->Show();
}

void LevelGoal::VisitFields(platform::FieldVisitor& v) {
    v("_message", _message);
    v("_label", _label);
    v("_waitWhileActive", _waitWhileActive);
}

void LevelGoal::DumpState(nlohmann::json& out) const { out["term"] = _term; }
