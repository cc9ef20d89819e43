#pragma once
// ScreenFit: keeps the 1080x1920 interface whole on every screen shape. The
// canvas matches the width on screens narrower than 9:16 (tall phones) and
// the height on wider ones (tablets, desktop windows), so the reference
// layout always fits. On a landscape screen the interface lives in a centred
// portrait column (_column) while the scene fills the window; on a portrait
// one the column is the whole screen. The column keeps to the device's safe
// area (notch, home indicator), drawn smaller where that leaves less room
// than the reference layout needs.
// Scene fields: _canvas, _column (the rectangle every screen is laid out in).
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {
class Canvas;
class RectTransform;
}  // namespace platform

class ScreenFit : public platform::Component {
public:
    static constexpr float kColumnAspect = 9.0f / 16.0f;

    // Fits canvas and column to a screen of this many pixels.
    void Fit(int width, int height);

    void Awake() override;
    void Update() override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::Ref<platform::Canvas> _canvas;
    platform::Ref<platform::RectTransform> _column;
};

