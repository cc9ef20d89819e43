#pragma once
// DebugController: level navigation for testing. The secondary mouse button
// shows or hides _debugUI and puts the current level index (0-based) in _input;
// its buttons load the typed level, the next or the previous one. A request
// made while a level loads waits for the load and is counted from the level
// asked for last, so ten taps on ">" go ten levels on. Players never
// see it: it works only with _debug (from the scene, or `quellix play --debug`).
#include <optional>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace platform {
class InputField;
}

class DebugController : public platform::Component {
public:
    // Loads the level whose index is typed in _input; a text that is not an integer loads nothing.
    void LoadLevel();
    void LoadNextLevel();
    void LoadPreviousLevel();

    void Awake() override;
    void Update() override;
    void VisitFields(platform::FieldVisitor& v) override;

    // The whole text as a signed decimal integer, or nothing.
    static std::optional<int> ParseLevelIndex(std::string_view text);

    // The level asked for last (the current one when none waits).
    int Target() const;

private:
    void Request(int index);

    platform::Ref<platform::GameObject> _debugUI;
    platform::Ref<platform::InputField> _input;
    bool _debug = false;
    std::optional<int> _requested;  // loaded once the controller is free
    std::optional<int> _asked;      // the last level asked for
};
