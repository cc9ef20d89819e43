#pragma once
// StateOverride: what the states on the application stack wish for the
// global settings. The stack only merges and publishes it; subscribers such
// as StateOverrideApplier turn it into engine settings.
namespace Orvane::ApplicationStack {

struct StateOverride {
    float _timescale = 0.0f;
    bool _lockMouse = false;
    bool _showInteractionUI = false;
    bool _unlockInteractionCursor = false;
    bool _showIngameUI = false;

    // Time scale 1, mouse locked, every other flag off.
    void Init() {
        _timescale = 1.0f;
        _lockMouse = true;
        _showInteractionUI = false;
        _unlockInteractionCursor = false;
        _showIngameUI = false;
    }
    bool operator==(const StateOverride&) const = default;
};

}  // namespace Orvane::ApplicationStack
