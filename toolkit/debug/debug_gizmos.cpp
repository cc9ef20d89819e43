#include "toolkit/debug/debug_gizmos.h"

#include "platform/routine/routine.h"
#include "platform/scene/field_visitor.h"

namespace Orvane::DebugGizmos {
namespace {

platform::Routine DestroyLater(platform::Ref<platform::GameObject> object, float delay) {
    co_await platform::WaitSeconds(delay);
    if (auto* o = object.GetOrNull()) platform::Destroy(o);
}

}  // namespace

void DebugGizmos::VisitFields(platform::FieldVisitor& v) {
    v("_defaultColor", _defaultColor);
    v("_minLifetimeForFading", _minLifetimeForFading);
    v("_fadeDuration", _fadeDuration);
    v("_arrow", _arrow);
    v("_cube", _cube);
    v("_sphere", _sphere);
    v("_line", _line);
    v("_arrowCapDefaultHeight", _arrowCapDefaultHeight);
    v("_arrowCapDefaultWidth", _arrowCapDefaultWidth);
}

void DebugGizmos::DestroyAfter(platform::GameObject* object, float delay) {
    if (object) StartRoutine(DestroyLater(object, delay));
}

}  // namespace Orvane::DebugGizmos
