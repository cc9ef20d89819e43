#pragma once
// ConfiguredState: a state whose priority, flags and override come from
// values, so a scene can declare states without code (ApplicationStateDriver).
#include <cstdint>

#include "toolkit/application_stack/application_state.h"

namespace Orvane::ApplicationStack {

struct StateSettings {
    int32_t priority = 0;
    bool isModal = true;
    bool isGameplayState = false;
    // Override fields: a negative time scale and -1 flags leave the field as it comes.
    float timescale = -1.0f;
    int lockMouse = -1;
    int showIngameUI = -1;
    int showInteractionUI = -1;
};

class ConfiguredState : public ApplicationState {
public:
    StateSettings settings;

    int32_t Priority() const override { return settings.priority; }
    bool IsModal() const override { return settings.isModal; }
    bool IsGameplayState() const override { return settings.isGameplayState; }
    StateOverride ApplyStateOverride(StateOverride r) override {
        if (settings.timescale >= 0) r._timescale = settings.timescale;
        if (settings.lockMouse >= 0) r._lockMouse = settings.lockMouse != 0;
        if (settings.showIngameUI >= 0) r._showIngameUI = settings.showIngameUI != 0;
        if (settings.showInteractionUI >= 0) r._showInteractionUI = settings.showInteractionUI != 0;
        return r;
    }
};

}  // namespace Orvane::ApplicationStack
