#pragma once
// IRaycasterTarget: a component that wants to know when a raycaster starts
// and stops pointing at its object.
//
//   class Door : public platform::Component, public IRaycasterTarget {
//       RaycasterType GetSensitiveRaycasterTags() override { return RaycasterType::PLAYER_LOOK_AT; }
//       void OnHitStarted(Raycaster&) override { Highlight(true); }
//       void OnHitEnded(Raycaster&) override { Highlight(false); }
//   };
#include "toolkit/core/raycaster/raycaster_type.h"

namespace Orvane::Core::Raycaster {

class Raycaster;

class IRaycasterTarget {
public:
    virtual ~IRaycasterTarget() = default;
    // The kinds of raycaster this target responds to.
    virtual RaycasterType GetSensitiveRaycasterTags() = 0;
    virtual void OnHitStarted(Raycaster& raycaster) = 0;
    virtual void OnHitEnded(Raycaster& raycaster) = 0;
};

}  // namespace Orvane::Core::Raycaster
