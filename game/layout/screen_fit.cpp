/*
 * Refits the canvas, the column and the corner buttons to the current screen every frame, so a
 * resize or rotation needs no event. Fit works in pixels first, converts to canvas units, and
 * finally to the column's own units for the corners. The other layout components are registered at
 * the end.
 */
#include "game/layout/screen_fit.h"

#include <algorithm>

#include "game/layout/back_key.h"
#include "game/layout/banner_room.h"
#include "game/layout/right_to_left_mirror.h"
#include "platform/core/transform.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/field_visitor.h"
#include "platform/services/device.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

using namespace platform;

void ScreenFit::Awake() {
    // Positions are recorded before the first Fit moves anything. An unset corner still gets an
    // entry, which keeps both lists matched by index.
    for (const Ref<RectTransform>& corner : _windowCorners)
        _cornerPositions.push_back(corner ? corner->AnchoredPosition() : glm::vec2(0.0f));
    Fit(Device::ScreenWidth(), Device::ScreenHeight());
}

void ScreenFit::Update() { Fit(Device::ScreenWidth(), Device::ScreenHeight()); }

void ScreenFit::Fit(int width, int height) {
    if (width <= 0 || height <= 0) return;
    Canvas* canvas = _canvas.GetOrNull();
    if (!canvas) return;
    const glm::vec2 screen(width, height);
    const glm::vec2 reference = canvas->ReferenceResolution();
    // With a 1080x1920 reference, a 1080x2400 screen has ratio 0.45 against 0.5625 and matches
    // width; 1920x1080 matches height. This comes before ScaleFactor is read, as the match mode
    // decides the scale.
    canvas->SetMatchWidthOrHeight(screen.x / screen.y > reference.x / reference.y ? 1.0f : 0.0f);
    RectTransform* column = _column.GetOrNull();
    if (!column) return;
    // The safe area in canvas units; a landscape one holds a portrait strip.
    const float toUnits = 1.0f / canvas->ScaleFactor(screen);
    const UiRect safe = Device::SafeAreaFor(screen);
    const glm::vec2 centre = safe.Center() * toUnits;
    glm::vec2 size = safe.Size() * toUnits;
    if (width > height) size.x = std::min(size.x, size.y * kColumnAspect);
    // Where insets leave less than the reference layout, the column keeps its
    // layout and is drawn smaller, so nothing moves onto anything else.
    const float scale = std::min({1.0f, size.x / reference.x, size.y / reference.y});
    // Both anchors sit at the canvas's lower left, so the centre computed above can be used
    // directly as the position.
    column->SetAnchorMin({0.0f, 0.0f});
    column->SetAnchorMax({0.0f, 0.0f});
    column->SetPivot({0.5f, 0.5f});
    column->SetAnchoredPosition(centre);
    // Dividing by the scale makes the drawn size fill the safe area again: 1080x1800 units give a
    // scale of 0.9375 and a size of 1152x1920.
    column->SetSizeDelta(size / scale);
    Transform& t = column->GetTransform();
    if (t.LocalScale().x != scale || t.LocalScale().y != scale) t.SetLocalScale({scale, scale, 1.0f});
    // From the column's edge to the safe area's, in the column's own units (0 on portrait screens).
    const float toRight = (safe.max.x * toUnits - (centre.x + size.x / 2)) / scale;
    // On a full 1920x1080 screen the canvas is about 3413 units wide and the column 1080, so the
    // shifts are about 1167 right and -1167 left.
    const float toLeft = (safe.min.x * toUnits - (centre.x - size.x / 2)) / scale;
    for (size_t i = 0; i < _windowCorners.size() && i < _cornerPositions.size(); ++i) {
        RectTransform* corner = _windowCorners[i].GetOrNull();
        if (!corner) continue;
        const float shift = corner->AnchorMin().x >= 0.5f ? toRight : toLeft;
        // The shift is added to the authored position, not the current one; otherwise the corners
        // would drift further every frame.
        corner->SetAnchoredPosition(_cornerPositions[i] + glm::vec2(shift, 0.0f));
    }
}

void ScreenFit::VisitFields(FieldVisitor& v) {
    v("_canvas", _canvas);
    v("_column", _column);
    v("_windowCorners", _windowCorners);
}

namespace {
const platform::ComponentRegistrar<ScreenFit> kScreenFit("ScreenFit");
const platform::ComponentRegistrar<RightToLeftMirror> kRightToLeftMirror("RightToLeftMirror");
const platform::ComponentRegistrar<BannerRoom> kBannerRoom("BannerRoom");
const platform::ComponentRegistrar<BackKey> kBackKey("BackKey");
}  // namespace
