#pragma once
// LevelGoal: says in one short line what each level asks, for a few seconds
// once the level is in view (loaded, uncovered, and the start panel gone).
// The line comes from the level's objects: striped ones must fall, dotted
// ones must stay up, framed ones and the bomb, glass and vortex may do either.
// Scene fields: _message (the notice that shows and hides itself), _label
// (its text), _waitWhileActive (the start panel: no goal while it is up).
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace platform {
class Text;
}
class Entity;
class TimedMessage;

class LevelGoal : public platform::Component {
public:
    // The localization term of the line for `mustFall` and `mustStay` objects.
    static const char* GoalTerm(int mustFall, int mustStay);

    void Update() override;
    void VisitFields(platform::FieldVisitor& v) override;
    void DumpState(nlohmann::json& out) const override;

private:
    void ShowGoal();

    platform::Ref<TimedMessage> _message;
    platform::Ref<platform::Text> _label;
    platform::Ref<platform::GameObject> _waitWhileActive;
    bool _shownForThisLevel = false;
    std::string _term;
};
