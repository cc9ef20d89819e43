/*
 * Flips a row of interface elements about its vertical middle when the language reads right to
 * left. Awake asks the localization service and calls Mirror, which runs once and walks the
 * children, rewriting rectangles, text alignment and horizontal fills in place. The object that
 * holds the component keeps its own rectangle.
 */
#include "game/layout/right_to_left_mirror.h"

#include "platform/core/game_object.h"
#include "platform/scene/field_visitor.h"
#include "platform/services/localization.h"
#include "platform/services/services_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

using namespace platform;

namespace {
TextAnchor Mirrored(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft: return TextAnchor::UpperRight;
        case TextAnchor::MiddleLeft: return TextAnchor::MiddleRight;
        case TextAnchor::LowerLeft: return TextAnchor::LowerRight;
        case TextAnchor::UpperRight: return TextAnchor::UpperLeft;
        case TextAnchor::MiddleRight: return TextAnchor::MiddleLeft;
        case TextAnchor::LowerRight: return TextAnchor::LowerLeft;
        default: return a;
    }
}
}  // namespace

void RightToLeftMirror::Awake() {
    if (ServicesSystem::Localization().IsRightToLeft()) Mirror();
}

void RightToLeftMirror::Mirror() {
    // Flipping is its own inverse, so a second pass would put the anchors, pivots and offsets back
    // where they were.
    if (_mirrored) return;
    _mirrored = true;
    MirrorChildren(GetTransform());
}

void RightToLeftMirror::MirrorChildren(Transform& parent) {
    for (Transform* child : parent.Children()) {
        GameObject& go = child->GetGameObject();
        if (auto* rt = go.GetComponent<RectTransform>()) {
            // Both anchors are read before either is written, because each new x comes from the
            // opposite edge. Anchors from 0 to 0.25 become 0.75 to 1, which keeps the minimum
            // below the maximum.
            const glm::vec2 lo = rt->AnchorMin(), hi = rt->AnchorMax();
            rt->SetAnchorMin({1.0f - hi.x, lo.y});
            rt->SetAnchorMax({1.0f - lo.x, hi.y});
            rt->SetPivot({1.0f - rt->Pivot().x, rt->Pivot().y});
            rt->SetAnchoredPosition({-rt->AnchoredPosition().x, rt->AnchoredPosition().y});
        }
        if (auto* text = go.GetComponent<Text>()) text->SetAlignment(Mirrored(text->Alignment()));
        if (auto* image = go.GetComponent<Image>();
            image && image->Type() == ImageType::Filled && image->GetFillMethod() == FillMethod::Horizontal)
            image->SetFillOrigin(1);
        // Without _deep the walk ends at the direct children, and anything nested in them keeps
        // its authored layout.
        if (_deep) MirrorChildren(*child);
    }
}

void RightToLeftMirror::VisitFields(FieldVisitor& v) { v("_deep", _deep); }
