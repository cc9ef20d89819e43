#pragma once
// ScreenFit: keeps the 1080x1920 interface whole on every screen shape. The
// canvas matches the width on screens narrower than 9:16 (tall phones) and
// the height on wider ones (tablets, desktop windows), so the reference
// layout always fits. On a landscape screen the interface lives in a centred
// portrait column (_column) while the scene fills the window; on a portrait
// one the column is the whole screen. The column keeps to the device's safe
// area (notch, home indicator), drawn smaller where that leaves less room
// than the reference layout needs.
// Corner buttons (_windowCorners: the gear, the refresh button) stay in the
// window's corners: on a landscape screen they move out of the column to the
// safe area's left or right edge, whichever side they are anchored to.
// Scene fields: _canvas, _column (the rectangle every screen is laid out in),
// _windowCorners (rectangles of the column anchored to its left or right).
#include <vector>

#include <glm/vec2.hpp>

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
    std::vector<platform::Ref<platform::RectTransform>> _windowCorners;
    std::vector<glm::vec2> _cornerPositions;  // as authored, against the column
};

