/*
 * Turns raycaster hit callbacks into events that name the target's hierarchy path and the
 * raycaster's tag as a number. Start and end share one helper, and only the start carries a hit
 * point.
 */
#include "toolkit/examples/raycaster_example.h"

#include <cmath>

#include "platform/core/event_stream.h"
#include "platform/core/game_object.h"
#include "platform/scene/field_visitor.h"

namespace Orvane::Core::Examples {

namespace {
// Rounds to three decimals, so 1.23456 becomes 1.235. Adding 0.0 turns a negative zero into a
// plain one: -0.0004 rounds to -0.0 and comes out as 0.0.
double Millimetres(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0 + 0.0; }

void EmitHit(const char* kind, const platform::Component& target, const Raycaster::Raycaster& raycaster,
             bool withPoint) {
    nlohmann::json fields = {{"object", target.GetGameObject().HierarchyPath()},
                             {"raycaster", static_cast<int>(raycaster._tag)}};
    if (withPoint) {
        const glm::vec3 p = raycaster.CurrentHitPosition();
        fields["point"] = {Millimetres(p.x), Millimetres(p.y), Millimetres(p.z)};
    }
    platform::EventStream::Emit(kind, std::move(fields));
}
}  // namespace

void RaycasterExample::VisitFields(platform::FieldVisitor& v) { v("_raycaster", _raycaster); }

void RaycasterExampleTarget::OnHitStarted(Raycaster::Raycaster& raycaster) {
    EmitHit("raycaster_hit_started", *this, raycaster, true);
}

void RaycasterExampleTarget::OnHitEnded(Raycaster::Raycaster& raycaster) {
    EmitHit("raycaster_hit_ended", *this, raycaster, false);
}

void RaycasterExampleTarget::VisitFields(platform::FieldVisitor& v) { v("_sensitivity", _sensitivity); }

}  // namespace Orvane::Core::Examples
