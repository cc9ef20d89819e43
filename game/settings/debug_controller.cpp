/*
 * Toggles a debug panel and turns its input into level loads. Typed text goes through
 * ParseLevelIndex and then to the shared LevelController; next and previous count from that
 * controller's _currentLevel.
 */
#include "game/settings/debug_controller.h"

#include <charconv>
#include <string>

#include "game/level_flow/level_controller.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/scene/field_visitor.h"
#include "platform/ui/input_field.h"

std::optional<int> DebugController::ParseLevelIndex(std::string_view text) {
    // from_chars reads a leading minus but not a plus, so a plus is dropped here and "+7" gives 7.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing characters: "12a" stops after 12 and gives nothing. A number
    // too large for int is refused through error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Either source can switch debugging on; neither can switch the other off.
void DebugController::Awake() { _debug = _debug || platform::App::Options().debug; }

void DebugController::Update() {
    if (!_debug) return;
    if (!platform::Input::GetMouseButtonDown(platform::MouseButton::Right)) return;
    _debugUI->SetActive(!_debugUI->ActiveSelf());
    // Runs on hiding as well as on showing, so a half-typed index does not survive the toggle.
    _input->SetText(std::to_string(LevelController::Instance->_currentLevel));
}

void DebugController::LoadLevel() {
    auto index = ParseLevelIndex(_input->GetText());
    if (!index) {
        platform::Log::Info("DebugController: \"" + _input->GetText() + "\" is not a level index");
        return;
    }
    LevelController::Instance->LoadLevel(*index, true);
}

void DebugController::LoadNextLevel() {
    LevelController::Instance->LoadLevel(LevelController::Instance->_currentLevel + 1, true);
}

void DebugController::LoadPreviousLevel() {
    LevelController::Instance->LoadLevel(LevelController::Instance->_currentLevel - 1, true);
}

void DebugController::VisitFields(platform::FieldVisitor& v) {
    v("_debugUI", _debugUI);
    v("_input", _input);
    v("_debug", _debug);
}
