#pragma once
// StateOverrideApplier: placed in a scene, it turns each StateOverride the
// application stack publishes into engine settings: the time scale, the
// window's mouse lock, and the canvases tagged as the in-game layer
// ("IngameUI") and the interaction layer ("InteractionUI"), enabled or not.
#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "toolkit/application_stack/state_override.h"

namespace Orvane::ApplicationStack {

class StateOverrideApplier : public platform::Component {
public:
    void Awake() override;
    void OnEnable() override;
    void VisitFields(platform::FieldVisitor& v) override;

    void Apply(const StateOverride& value);

private:
    bool _applyTimescale = true;
    bool _applyMouseLock = true;
    std::string _ingameTag = "IngameUI";
    std::string _interactionTag = "InteractionUI";
};

}  // namespace Orvane::ApplicationStack
