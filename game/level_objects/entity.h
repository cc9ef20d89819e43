#pragma once
// Entity: a level object, a piece whose end state decides the level. It
// carries the three tests the level-end check runs on it, all against the fall
// line (the world height of the transform passed in; at or below it = fallen):
//   IsValid      in the state the level asks of it
//   LevelFailed  fell although it had to stay
//   IsResolved   done moving: at rest, or fallen when it must fall
// Every contact that begins shakes the camera once.
// Scene fields: _body (required), _mustFall (default true), _dontCareAboutFall,
// _triggerFeedback (carried, unused).
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace platform {
class Rigidbody;
}

class Entity : public platform::Component {
public:
    using FallLine = platform::Ref<platform::Transform>;

    // In the state the level asks for (always, when its height does not matter).
    bool IsValid(const FallLine& consideredFallenTransform);
    // Fell although it had to stay.
    bool LevelFailed(const FallLine& consideredFallenTransform);
    // At rest, or, for an object that must fall, fallen.
    virtual bool IsResolved(const FallLine& consideredFallenTransform);

    // Own world height at or below the fall line (false when either is not a number or the line is missing).
    bool HasFallen(const FallLine& consideredFallenTransform) const;
    // Squared linear and angular speeds both at most 0.05²; a missing body counts as at rest.
    bool IsAtRest() const;

    platform::Rigidbody* Body() const { return _body.GetOrNull(); }
    bool MustFall() const { return _mustFall; }
    bool DontCareAboutFall() const { return _dontCareAboutFall; }

    void Awake() override;
    void OnContactBegin(const platform::Contact& contact) override;
    void VisitFields(platform::FieldVisitor& v) override;

protected:
    platform::Ref<platform::Rigidbody> _body;
    bool _mustFall = true;
    bool _dontCareAboutFall = false;
    bool _triggerFeedback = false;
};

// The "at rest" threshold of the level tests: 0.05 * 0.05 in single precision.
inline constexpr float kRestSpeedSquared = 0.05f * 0.05f;
