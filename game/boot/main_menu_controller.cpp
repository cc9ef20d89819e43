#include "game/boot/main_menu_controller.h"

#include "platform/app/app.h"
#include "platform/core/game_object.h"
#include "platform/scene/field_visitor.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_tweens.h"

void MainMenuController::Awake() {
    if (platform::App::Options().skipStart) GetGameObject().SetActive(false);
}

void MainMenuController::OnButtonClicked() {
    platform::Ref<platform::GameObject> self(&GetGameObject());
    platform::DoFade(*_group, 0.0f, 0.5f).OnComplete([self] {
        if (self) self->SetActive(false);
    });
}

void MainMenuController::VisitFields(platform::FieldVisitor& v) { v("_group", _group); }
