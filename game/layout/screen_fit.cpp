#include "game/layout/screen_fit.h"

#include "game/layout/banner_room.h"
#include "game/layout/right_to_left_mirror.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/field_visitor.h"
#include "platform/services/device.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

using namespace platform;

void ScreenFit::Awake() { Fit(Device::ScreenWidth(), Device::ScreenHeight()); }

void ScreenFit::Update() { Fit(Device::ScreenWidth(), Device::ScreenHeight()); }

void ScreenFit::Fit(int width, int height) {
    if (width <= 0 || height <= 0) return;
    Canvas* canvas = _canvas.GetOrNull();
    if (!canvas) return;
    const glm::vec2 reference = canvas->ReferenceResolution();
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    canvas->SetMatchWidthOrHeight(aspect > reference.x / reference.y ? 1.0f : 0.0f);
    RectTransform* column = _column.GetOrNull();
    if (!column) return;
    if (width > height) {
        const glm::vec2 units = glm::vec2(width, height) / canvas->ScaleFactor(glm::vec2(width, height));
        column->SetAnchorMin({0.5f, 0.0f});
        column->SetAnchorMax({0.5f, 1.0f});
        column->SetSizeDelta({units.y * kColumnAspect, 0.0f});
    } else {
        column->SetAnchorMin({0.0f, 0.0f});
        column->SetAnchorMax({1.0f, 1.0f});
        column->SetSizeDelta({0.0f, 0.0f});
    }
    column->SetPivot({0.5f, 0.5f});
    column->SetAnchoredPosition({0.0f, 0.0f});
}

void ScreenFit::VisitFields(FieldVisitor& v) {
    v("_canvas", _canvas);
    v("_column", _column);
}

void RegisterLayout() {
    ComponentRegistry::Register<ScreenFit>("ScreenFit");
    ComponentRegistry::Register<RightToLeftMirror>("RightToLeftMirror");
    ComponentRegistry::Register<BannerRoom>("BannerRoom");
}
