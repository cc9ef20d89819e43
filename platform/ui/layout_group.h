#pragma once
// Layout groups place their active children in a row (horizontal) or a column
// (vertical) inside their padding, with spacing and a child alignment; they can
// set the children's sizes to their preferred sizes and stretch them to fill.
// The interface system re-applies them every frame, so adding, removing,
// activating or reordering children re-lays the group at once.
#include "platform/core/changes.h"
#include "platform/core/component.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_enums.h"

namespace platform {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const RectOffset&) const = default;
    void VisitFields(FieldVisitor& v);
};

class LayoutGroup : public Component {
public:
    // 0: children in a row (x), 1: in a column (y, from the top).
    virtual int Axis() const = 0;
    const RectOffset& Padding() const { return _padding; }
    float Spacing() const { return _spacing; }
    TextAnchor ChildAlignment() const { return _childAlignment; }
    bool ControlsChildSize(int axis) const { return axis == 0 ? _childControlWidth : _childControlHeight; }
    bool ForcesExpand(int axis) const { return axis == 0 ? _childForceExpandWidth : _childForceExpandHeight; }
    void SetSpacing(float s) { Changes::Set(_spacing, s); }
    void SetPadding(const RectOffset& p) { Changes::Set(_padding, p); }

    void VisitFields(FieldVisitor& v) override;

private:
    RectOffset _padding;
    float _spacing = 0.0f;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
    bool _childControlWidth = true;
    bool _childControlHeight = true;
    bool _childForceExpandWidth = true;
    bool _childForceExpandHeight = true;
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    int Axis() const override { return 0; }
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    int Axis() const override { return 1; }
};

// Optional per-child layout wishes; negative values mean "not set".
class LayoutElement : public Component {
public:
    bool IgnoreLayout() const { return _ignoreLayout; }
    float MinSize(int axis) const { return axis == 0 ? _minWidth : _minHeight; }
    float PreferredSize(int axis) const { return axis == 0 ? _preferredWidth : _preferredHeight; }
    float FlexibleSize(int axis) const { return axis == 0 ? _flexibleWidth : _flexibleHeight; }
    void SetPreferredSize(int axis, float size) { Changes::Set((axis == 0 ? _preferredWidth : _preferredHeight), size); }

    void VisitFields(FieldVisitor& v) override;

private:
    bool _ignoreLayout = false;
    float _minWidth = -1, _minHeight = -1;
    float _preferredWidth = -1, _preferredHeight = -1;
    float _flexibleWidth = -1, _flexibleHeight = -1;
};

// Sizes its own element to the content's preferred (or minimum) size, per axis.
class ContentSizeFitter : public Component {
public:
    FitMode Fit(int axis) const { return axis == 0 ? _horizontalFit : _verticalFit; }
    void SetFit(int axis, FitMode mode) { Changes::Set((axis == 0 ? _horizontalFit : _verticalFit), mode); }

    void VisitFields(FieldVisitor& v) override;

private:
    FitMode _horizontalFit = FitMode::Unconstrained;
    FitMode _verticalFit = FitMode::Unconstrained;
};

}  // namespace platform
