#pragma once
// LevelGoal: says in one short line what the level asks, from the moment the
// level is playable until the first throw. It hides while a panel listed in
// _hideWhileActive is up (start panel, settings and its questions, "How to
// play", the level map, the finale) and comes back when it closes, and it
// comes back for every new attempt: a retry loads the level again, a
// one-more-shot uncovers it again.
//
// The line comes from the level's objects: striped ones must fall, dotted
// ones must stay up, framed ones and the bomb, glass and vortex may do either.
// On the level with index _hintLevel a second line says how to throw. Under it,
// a card introduces each kind of piece the player has not yet met: the kinds
// of the levels won are kept in the store ("PIECES_MET"), so whichever level
// first brings a piece, its card shows there, until that level is won.
// Scene fields: _panel (shown and hidden), _label (the goal line), _hint (the
// throwing line), _cards (PieceCards), _hideWhileActive, _hintLevel (0).
// Events: "goal" {"showing"} at every change, and "level_goal" {"term",
// "mustFall", "mustStay", "hint", "cards"} the first time an attempt shows it.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace platform {
class Text;
}
class PieceCard;

class LevelGoal : public platform::Component {
public:
    // The localization term of the line for `mustFall` and `mustStay` objects.
    static const char* GoalTerm(int mustFall, int mustStay);

    bool Showing() const { return _showing; }

    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void VisitFields(platform::FieldVisitor& v) override;
    void DumpState(nlohmann::json& out) const override;

private:
    // A new attempt is playable: the line, the hint and the cards for it.
    void Prepare();
    bool ShouldShow() const;
    void SetShowing(bool show);
    void OnLevelEnd(bool win);

    platform::Ref<platform::GameObject> _panel;
    platform::Ref<platform::Text> _label;
    platform::Ref<platform::GameObject> _hint;
    std::vector<platform::Ref<PieceCard>> _cards;
    std::vector<platform::Ref<platform::GameObject>> _hideWhileActive;
    int _hintLevel = 0;

    bool _wasPlayable = false;
    bool _showing = false;
    bool _announced = false;  // the "level_goal" event of this attempt went out
    bool _subscribed = false;
    int _levelKinds = 0;      // kinds of piece in the level (PieceBit)
    int _newKinds = 0;        // of those, the ones with a card now
    int _mustFall = 0;
    int _mustStay = 0;
    std::string _term;
};
