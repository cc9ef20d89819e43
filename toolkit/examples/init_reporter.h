#pragma once
// Example components for the scene-group example: InitReporter is a managed
// behaviour that counts its initialisation; InitTally reports, each frame in
// which some were initialised, how many, on the events stream:
//   {"kind": "managed_init", "count": 25, "total": 75, "pending": 225}
#include "platform/core/component.h"
#include "toolkit/managed_behaviour/managed_behaviour.h"

namespace Orvane::Examples {

namespace MB = Orvane::ManagedBehaviour;

class InitReporter : public MB::ManagedBehaviour {
public:
    MB::CallbackType RegisteredCallback() const override { return MB::CallbackType::Update; }
    void OnManagedInit() override;
    void OnManagedUpdate() override { ++_updates; }

    static inline int framesInits = 0, totalInits = 0;

private:
    int _updates = 0;
};

class InitTally : public platform::Component {
public:
    void LateUpdate() override;
};

}  // namespace Orvane::Examples
