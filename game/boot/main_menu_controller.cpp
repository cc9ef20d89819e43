#include "game/boot/main_menu_controller.h"

#include "game/level_flow/chosen_level.h"
#include "platform/app/app.h"
#include "platform/core/game_object.h"
#include "platform/scene/field_visitor.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_tweens.h"

void MainMenuController::Awake() {
    // Level tools (solve, verify) tap the level itself, and a level chosen on
    // the command line starts at once: no panel to hide first.
    const auto& options = platform::App::Options();
    if (options.skipStart || options.command == "solve" || options.command == "verify" || ChosenLevel::Active())
        GetGameObject().SetActive(false);
}

void MainMenuController::OnButtonClicked() {
    // The callback runs after the fade, when the object may be gone, so it holds a Ref and tests
    // it.
    platform::Ref<platform::GameObject> self(&GetGameObject());
    platform::DoFade(*_group, 0.0f, 0.5f).OnComplete([self] {
        if (self) self->SetActive(false);
    });
}

void MainMenuController::VisitFields(platform::FieldVisitor& v) { v("_group", _group); }
