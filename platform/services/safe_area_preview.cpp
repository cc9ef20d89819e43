/*
 * Builds a quad list that imitates a phone's covered screen edges, and hooks its drawing into the
 * overlay stage. The hook rebuilds the list from the current screen size on each run, so resizes
 * need no handling, and submits nothing when the list is empty. Coordinates start at the bottom
 * left, with y pointing up.
 */
#include "platform/services/safe_area_preview.h"

#include <algorithm>

#include "platform/app/frame_hooks.h"
#include "platform/render/render_system.h"
#include "platform/services/device.h"
#include "platform/ui/ui_batch.h"
#include "platform/ui/ui_system.h"

namespace platform {

namespace {
const glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.45f};
const glm::vec4 kCutout{0.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 kHomeBar{1.0f, 1.0f, 1.0f, 0.85f};

// Drops boxes without area, so an edge with no inset adds no quad.
void Box(DrawList& out, glm::vec2 min, glm::vec2 max, glm::vec4 color) {
    if (max.x > min.x && max.y > min.y) out.AddRect(WhiteTexture(), {min, max}, {0, 0}, {1, 1}, color);
}
}  // namespace

DrawList SafeAreaPreview::BuildDrawList(glm::vec2 screen) {
    DrawList out;
    const UiRect safe = Device::SafeAreaFor(screen);
    if (safe == UiRect{{0, 0}, screen}) return out;
    const glm::vec2 lo = safe.min, hi = safe.max;
    Box(out, {0, hi.y}, {screen.x, screen.y}, kDim);  // top
    Box(out, {0, 0}, {screen.x, lo.y}, kDim);         // bottom
    // The side strips span only lo.y to hi.y; reaching into the corners would blend the dimming
    // there twice.
    Box(out, {0, lo.y}, {lo.x, hi.y}, kDim);          // left
    Box(out, {hi.x, lo.y}, {screen.x, hi.y}, kDim);   // right
    if (screen.x > screen.y && lo.x > 0) {
        const float h = screen.y * 0.4f, w = lo.x * 0.7f;
        Box(out, {0, (screen.y - h) * 0.5f}, {w, (screen.y + h) * 0.5f}, kCutout);
    } else if (hi.y < screen.y) {
        // On a 1000x2000 screen with hi.y = 1900 the cutout is 400 by 70, covering x 300 to 700
        // and y 1930 to 2000.
        const float w = screen.x * 0.4f, h = (screen.y - hi.y) * 0.7f;
        Box(out, {(screen.x - w) * 0.5f, screen.y - h}, {(screen.x + w) * 0.5f, screen.y}, kCutout);
    }
    if (lo.y > 0) {
        const float w = std::min(screen.x, screen.y) * 0.35f, h = std::max(2.0f, lo.y * 0.15f);
        const float y = lo.y * 0.5f;
        Box(out, {(screen.x - w) * 0.5f, y - h * 0.5f}, {(screen.x + w) * 0.5f, y + h * 0.5f}, kHomeBar);
    }
    return out;
}

void SafeAreaPreview::Register() {
    FrameHooks::Add(FrameStage::RenderOverlay, {nullptr, "safe_area_preview"}, [] {
        if (!RenderSystem::HasRenderer()) return;
        DrawList list = BuildDrawList(UiSystem::ScreenSize());
        if (list.Size() == 0) return;
        // Built on the first run that has something to draw, when the renderer is known to exist,
        // then reused.
        static UiBatchSubmitter submitter(RenderSystem::Sprites());
        submitter.Submit(list);
    }, kRenderOrder);
}

}  // namespace platform
