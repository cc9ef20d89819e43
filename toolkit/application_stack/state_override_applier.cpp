/*
 * Carries published overrides over to the time scale, the mouse lock and the tagged canvases.
 * Awake subscribes, but its handler ignores values while the component is inactive or disabled;
 * OnEnable makes up for that by applying the last published value. Both paths end in Apply, which
 * walks the objects of all scenes on each call.
 */
#include "toolkit/application_stack/state_override_applier.h"

#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/scene/field_visitor.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/time/time.h"
#include "platform/ui/canvas.h"
#include "toolkit/application_stack/application_stack.h"

namespace Orvane::ApplicationStack {

void StateOverrideApplier::VisitFields(platform::FieldVisitor& v) {
    v("_applyTimescale", _applyTimescale);
    v("_applyMouseLock", _applyMouseLock);
    v("_ingameTag", _ingameTag);
    v("_interactionTag", _interactionTag);
}

void StateOverrideApplier::Awake() {
    // The event drops this subscription when the applier is destroyed.
    ApplicationStack::Instance()->_onStateOverrideChange.Add(
        [this](const StateOverride& value) {
            if (IsActiveAndEnabled()) Apply(value);
        },
        this);
}

void StateOverrideApplier::OnEnable() {
    ApplicationStack* stack = ApplicationStack::Instance();
    // Nothing is applied before the first publish: a default StateOverride has a time scale of 0,
    // which would stop time.
    if (stack->HasPublished()) Apply(stack->LastOverride());
}

void StateOverrideApplier::Apply(const StateOverride& value) {
    if (_applyTimescale) platform::Time::SetScale(value._timescale);
    if (_applyMouseLock) platform::Input::SetMouseLocked(value._lockMouse);
    for (platform::Scene* scene : platform::SceneManager::AllScenes()) {
        for (platform::GameObject* go : scene->ObjectsInHierarchyOrder()) {
            // An empty tag switches its layer off and does not match untagged objects. If both
            // tags match, the in-game flag decides.
            bool ingame = !_ingameTag.empty() && go->Tag() == _ingameTag;
            bool interaction = !_interactionTag.empty() && go->Tag() == _interactionTag;
            if (!ingame && !interaction) continue;
            if (auto* canvas = go->GetComponent<platform::Canvas>())
                canvas->SetEnabled(ingame ? value._showIngameUI : value._showInteractionUI);
        }
    }
}

}  // namespace Orvane::ApplicationStack
