#pragma once
// Image geometry: a sprite (or plain colour) drawn into a rectangle as simple,
// nine-slice or filled quads.
#include <glm/vec4.hpp>

#include "platform/ui/draw_list.h"
#include "platform/ui/rect_math.h"
#include "platform/ui/sprite.h"

namespace platform {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Fill origins: horizontal 0 = left, 1 = right; vertical 0 = bottom, 1 = top;
// radial 0 = bottom, 1 = right, 2 = top, 3 = left.

struct ImageStyle {
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;     // 0..1
    bool fillClockwise = true;   // radial only
    bool fillCenter = true;      // sliced: draw the middle patch
    float pixelsPerUnitMultiplier = 1.0f;  // sliced: border pixels per canvas unit
};

// Appends the image's quads; `rect` is in canvas units, mapped to pixels by `toScreen`.
// `color` already includes any group opacity.
void BuildImage(const Sprite* sprite, const ImageStyle& style, const UiRect& rect, const UiMapping& toScreen,
                const glm::vec4& color, DrawList& out);

}  // namespace platform
