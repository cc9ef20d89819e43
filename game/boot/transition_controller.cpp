#include "game/boot/transition_controller.h"

#include "platform/app/app.h"
#include "platform/input/input.h"
#include "platform/scene/field_visitor.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_tweens.h"

void TransitionController::Awake() {
    Instance = this;
    // The keys leave the cover wherever they put it: a tester's aid, never a player's.
    _debug = _debug || platform::App::Options().debug;
}

platform::Routine TransitionController::SetTransitionVisible(bool visible, bool win) {
    _winBackgroundImage->SetEnabled(win);
    _loseBackgroundImage->SetEnabled(!win);
    platform::RectTransform& cover = *_backgroundTransform;
    // Pivot at the left edge: the cover comes in from the right and ends over the
    // screen; at the right edge: it starts over the screen and leaves to the left.
    cover.SetPivot(visible ? glm::vec2(0.0f, 0.5f) : glm::vec2(1.0f, 0.5f));
    cover.SetAnchorMin({1.0f, 1.0f});
    cover.SetAnchorMax({1.0f, 1.0f});
    platform::DoAnchorMax(cover, {0.0f, 0.0f}, _inOutDuration);
    platform::DoAnchorMin(cover, {0.0f, 0.0f}, _inOutDuration);
    const int slide = ++_slides;
    _covering = false;
    co_await platform::WaitSeconds(_inOutDuration);
    if (slide == _slides) _covering = visible;  // a later slide decides instead
    co_await platform::WaitSeconds(kSettleTime);
}

void TransitionController::Update() {
    if (!_debug) return;
    if (platform::Input::GetKeyDown("S")) StartRoutine(SetTransitionVisible(true, true));
    else if (platform::Input::GetKeyDown("H")) StartRoutine(SetTransitionVisible(false, true));
}

void TransitionController::VisitFields(platform::FieldVisitor& v) {
    v("_backgroundTransform", _backgroundTransform);
    v("_winBackgroundImage", _winBackgroundImage);
    v("_loseBackgroundImage", _loseBackgroundImage);
    v("_debug", _debug);
    v("_inOutDuration", _inOutDuration);
}
