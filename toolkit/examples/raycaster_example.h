#pragma once
// The raycaster example's parts (examples/toolkit/raycaster.json):
// RaycasterExample casts its raycaster once a frame from its default origin;
// RaycasterExampleTarget puts the hit start and end it hears on the events stream.
#include "platform/core/component.h"
#include "toolkit/core/raycaster/raycaster.h"

namespace Orvane::Examples {

class RaycasterExample : public platform::Component {
public:
    Core::Raycaster::Raycaster _raycaster;

    void Update() override { _raycaster.Update(); }
    void VisitFields(platform::FieldVisitor& v) override;
};

class RaycasterExampleTarget : public platform::Component, public Core::Raycaster::IRaycasterTarget {
public:
    Core::Raycaster::RaycasterType _sensitivity = Core::Raycaster::RaycasterType::PLAYER_LOOK_AT;

    Core::Raycaster::RaycasterType GetSensitiveRaycasterTags() override { return _sensitivity; }
    void OnHitStarted(Core::Raycaster::Raycaster& raycaster) override;
    void OnHitEnded(Core::Raycaster::Raycaster& raycaster) override;
    void VisitFields(platform::FieldVisitor& v) override;
};

}  // namespace Orvane::Examples
