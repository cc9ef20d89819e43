#pragma once
// Canvas: a screen-space interface drawn over the 3D view. Canvases draw in
// ascending sort order (ties in scene order); the scaler sizes canvas units so
// that a 1080x1920 reference layout holds from 3:4 to 9:21 screens.
#include "platform/core/changes.h"
#include <glm/vec2.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/rect_math.h"

namespace platform {

class Canvas : public Component {
public:
    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) { Changes::Set(_sortOrder, order); }
    glm::vec2 ReferenceResolution() const { return _referenceResolution; }
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match) { Changes::Set(_matchWidthOrHeight, match); }

    // Screen pixels per canvas unit for a screen of this size.
    float ScaleFactor(glm::vec2 screenPixels) const;
    // The canvas's own rectangle in canvas units: the whole screen.
    UiRect RootRect(glm::vec2 screenPixels) const;

    // Enabled canvases (nested ones included), in the order they were enabled.
    static const std::vector<Canvas*>& AllEnabled();

    ~Canvas() override;
    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;

private:
    int _sortOrder = 0;
    glm::vec2 _referenceResolution = kReferenceResolution;
    float _matchWidthOrHeight = 0.5f;
};

}  // namespace platform
