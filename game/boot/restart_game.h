#pragma once
// RestartGame: the settings panel's "Back to level 1". It asks first (the
// question names what is kept: stars and the highest level reached); Yes
// loads level 1 behind the transition with the win picture. When the level
// being played is not the highest reached, the question also offers to go on
// from that highest level ("Continue at level 12"). The highest level reached
// never changes here.
// Scene fields: _confirmPanel (the question, inactive until asked),
// _continueButton (shown only when it leads somewhere), _continueLabel.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace platform {
class Text;
}

class RestartGame : public platform::Component {
public:
    static constexpr float kFadeDuration = 0.2f;

    // Loads level 0 behind the transition with the win picture, at once.
    void RestartGameClicked();
    void Ask();                  // shows the question
    void Confirm();              // back to level 1
    void ContinueFromHighest();  // the highest level reached
    void Cancel();

    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::Ref<platform::GameObject> _confirmPanel;
    platform::Ref<platform::GameObject> _continueButton;
    platform::Ref<platform::Text> _continueLabel;
};
