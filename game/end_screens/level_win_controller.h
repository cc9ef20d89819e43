#pragma once
// LevelWinController: the win screen, under the level flow's win group. On
// activation the panel fades in over 0.5 s and its buttons fade in from 1.5 s,
// usable from the moment their fade starts. On deactivation the panel hides.
// Scene fields: _myCanvasGroup (the whole panel), _buttonCanvasGroup (its buttons).
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/canvas_group.h"

class LevelWinController : public platform::Component {
public:
    static constexpr float kFadeDuration = 0.5f;
    static constexpr float kButtonsDelay = 1.5f;

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(platform::FieldVisitor& v) override;

    platform::Ref<platform::CanvasGroup> _myCanvasGroup;
    platform::Ref<platform::CanvasGroup> _buttonCanvasGroup;
};
