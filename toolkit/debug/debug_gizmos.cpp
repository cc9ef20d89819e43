/*
 * Binds the service's default colour, fade timing, template paths and arrow cap sizes to named
 * fields; the mesh rendering switch and the gizmo list are not among them.
 */
#include "toolkit/debug/debug_gizmos.h"

#include "platform/scene/field_visitor.h"

namespace Orvane::DebugGizmos {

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

}  // namespace Orvane::DebugGizmos
