#pragma once
// The raycaster example's parts (examples/toolkit/raycaster.json):
// RaycasterExample casts its raycaster once a frame from its default origin;
// RaycasterExampleTarget puts the hit start and end it hears on the events stream.
#include "platform/core/component.h"
#include "toolkit/core/raycaster/raycaster.h"

namespace Orvane::Core::Examples {

class RaycasterExample : public platform::Component {
public:
    Raycaster::Raycaster _raycaster;

    void Update() override { _raycaster.Update(); }
    void VisitFields(platform::FieldVisitor& v) override;
};

class RaycasterExampleTarget : public platform::Component, public Raycaster::IRaycasterTarget {
public:
    Raycaster::RaycasterType _sensitivity = Raycaster::RaycasterType::PLAYER_LOOK_AT;

    Raycaster::RaycasterType GetSensitiveRaycasterTags() override { return _sensitivity; }
    void OnHitStarted(Raycaster::Raycaster& raycaster) override;
    void OnHitEnded(Raycaster::Raycaster& raycaster) override;
    void VisitFields(platform::FieldVisitor& v) override;
};

}  // namespace Orvane::Core::Examples
