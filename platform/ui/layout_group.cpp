/*
 * Names the layout settings to a field visitor, one method per type; no sizes or positions are
 * computed here.
 */
#include "platform/ui/layout_group.h"

#include "platform/scene/field_visitor.h"

namespace platform {

void RectOffset::VisitFields(FieldVisitor& v) {
    v("left", left);
    v("right", right);
    v("top", top);
    v("bottom", bottom);
}

void LayoutGroup::VisitFields(FieldVisitor& v) {
    // Unlike the plain values below, this is a struct with a VisitFields of its own.
    v("_padding", _padding);
    v("_spacing", _spacing);
    v("_childAlignment", _childAlignment);
    v("_childControlWidth", _childControlWidth);
    v("_childControlHeight", _childControlHeight);
    v("_childForceExpandWidth", _childForceExpandWidth);
    v("_childForceExpandHeight", _childForceExpandHeight);
}

void LayoutElement::VisitFields(FieldVisitor& v) {
    v("_ignoreLayout", _ignoreLayout);
    // Sizes are passed as stored, including the negative values that stand for "not set".
    v("_minWidth", _minWidth);
    v("_minHeight", _minHeight);
    v("_preferredWidth", _preferredWidth);
    v("_preferredHeight", _preferredHeight);
    v("_flexibleWidth", _flexibleWidth);
    v("_flexibleHeight", _flexibleHeight);
}

void ContentSizeFitter::VisitFields(FieldVisitor& v) {
    v("_horizontalFit", _horizontalFit);
    v("_verticalFit", _verticalFit);
}

}  // namespace platform
