/*
 * Keeps one shared list of enabled canvases, which OnEnable adds to and OnDisable removes from,
 * and converts screen pixels to canvas units.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/scene/field_visitor.h"

namespace platform {

namespace {
std::vector<Canvas*>& List() {
    static std::vector<Canvas*> list;
    return list;
}
}  // namespace

float Canvas::ScaleFactor(glm::vec2 screen) const {
    return CanvasScaleFactor(screen, _referenceResolution, _matchWidthOrHeight);
}

// Pixels divided by pixels per unit: 1080 pixels at factor 0.5 make 2160 units.
UiRect Canvas::RootRect(glm::vec2 screen) const { return {{0, 0}, screen / ScaleFactor(screen)}; }

const std::vector<Canvas*>& Canvas::AllEnabled() { return List(); }

// Removed here too, so the list cannot keep a pointer to a destroyed canvas.
Canvas::~Canvas() { std::erase(List(), this); }

void Canvas::OnEnable() {
    if (std::find(List().begin(), List().end(), this) == List().end()) List().push_back(this);
}

void Canvas::OnDisable() { std::erase(List(), this); }

void Canvas::VisitFields(FieldVisitor& v) {
    v("_sortOrder", _sortOrder);
    v("_referenceResolution", _referenceResolution);
    v("_matchWidthOrHeight", _matchWidthOrHeight);
}

}  // namespace platform
