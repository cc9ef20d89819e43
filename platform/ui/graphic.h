#pragma once
// Graphic: the base of everything an interface element draws (images, text).
// Its colour is multiplied by a state tint that buttons set, and by the
// opacity of the groups above it.
#include "platform/core/changes.h"
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/rect_math.h"

namespace platform {

// Where and how an element draws this frame.
struct UiDrawContext {
    UiRect rect;          // the element's rectangle, canvas units
    UiMapping toScreen;   // canvas units -> screen pixels (scales included)
    float canvasScale = 1.0f;
    float opacity = 1.0f; // groups above, multiplied
};

class Graphic : public Component {
public:
    Color GetColor() const { return _color; }
    void SetColor(const Color& c) { Changes::Set(_color, c); }
    void SetAlpha(float a) { Changes::Set(_color.a, a); }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { Changes::Set(_raycastTarget, on); }
    // Button states multiply the colour by this; not saved.
    glm::vec4 Tint() const { return _tint; }
    void SetTint(const glm::vec4& tint) { Changes::Set(_tint, tint); }
    // Colour with tint and opacity applied.
    glm::vec4 DrawColor(float opacity) const;

    virtual void BuildMesh(const UiDrawContext& ctx, DrawList& out) = 0;
    // Size the content wants in canvas units (layout); negative = no preference.
    virtual glm::vec2 PreferredSize(float /*canvasScale*/, float /*widthHint*/) { return {-1.0f, -1.0f}; }

    void VisitFields(FieldVisitor& v) override;

protected:
    Color _color{1, 1, 1, 1};
    bool _raycastTarget = true;
    glm::vec4 _tint{1.0f};
};

}  // namespace platform
