/*
 * Lets a tester jump between levels through a small panel. The three load methods end in Request,
 * which loads at once or, while the controller is busy, leaves the index in _requested for Update
 * to load later. Target gives the base for the next and previous steps.
 */
#include "game/settings/debug_controller.h"

#include <charconv>
#include <string>

#include "game/level_flow/level_controller.h"
#include "platform/app/app.h"
#include "platform/core/event_stream.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/scene/field_visitor.h"
#include "platform/ui/input_field.h"

std::optional<int> DebugController::ParseLevelIndex(std::string_view text) {
    // std::from_chars accepts a minus sign but no plus, so a leading one is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text: "7" gives 7, while "7a", an empty text and a value
    // too large for int give nothing.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

void DebugController::Awake() { _debug = _debug || platform::App::Options().debug; }

void DebugController::Update() {
    // A request made during a transition waits for it, so no tap is lost.
    if (_requested && !LevelController::Instance->IsBusy()) {
        const int index = *_requested;
        // Cleared before loading, so one request leads to one load.
        _requested.reset();
        LevelController::Instance->LoadLevel(index, true);
    }
    if (!_debug) return;
    if (!platform::Input::GetMouseButtonDown(platform::MouseButton::Right)) return;
    _debugUI->SetActive(!_debugUI->ActiveSelf());
    _input->SetText(std::to_string(Target()));
}

int DebugController::Target() const {
    const LevelController& levels = *LevelController::Instance;
    // A waiting request is newer than the load on its way, so it comes first. From level 5, three
    // quick taps on next ask for 6, 7 and 8.
    if (_requested) return *_requested;
    // A load on its way counts as done: the next tap goes on from its level.
    if (_asked && levels.IsLoading()) return *_asked;
    return levels._currentLevel;
}

void DebugController::Request(int index) {
    platform::EventStream::Emit("debug_level", {{"target", index}});
    if (_input) _input->SetText(std::to_string(index));
    _asked = index;
    LevelController& levels = *LevelController::Instance;
    if (levels.IsBusy()) {
        // Only the newest request is kept, so 8 replaces 7 and 7 is never loaded.
        _requested = index;
        return;
    }
    _requested.reset();
    levels.LoadLevel(index, true);
}

void DebugController::LoadLevel() {
    auto index = ParseLevelIndex(_input->GetText());
    if (!index) {
        platform::Log::Info("DebugController: \"" + _input->GetText() + "\" is not a level index");
        return;
    }
    Request(*index);
}

// Counted from the level asked for last, so taps during a transition add up.
void DebugController::LoadNextLevel() { Request(Target() + 1); }

void DebugController::LoadPreviousLevel() { Request(Target() - 1); }

void DebugController::VisitFields(platform::FieldVisitor& v) {
    v("_debugUI", _debugUI);
    v("_input", _input);
    v("_debug", _debug);
}
