/*
 * Combines colour, tint and opacity into the final draw colour, with opacity scaling alpha alone,
 * and names the visited fields.
 */
#include "platform/ui/graphic.h"

#include "platform/scene/field_visitor.h"

namespace platform {

glm::vec4 Graphic::DrawColor(float opacity) const {
    glm::vec4 c = _color.ToVec4() * _tint;
    c.a *= opacity;
    return c;
}

void Graphic::VisitFields(FieldVisitor& v) {
    v("_color", _color);
    v("_raycastTarget", _raycastTarget);
}

}  // namespace platform
