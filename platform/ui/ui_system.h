#pragma once
// UiSystem: the interface's frame-loop hooks and queries.
//   Input stage:          UiSystem::ProcessInput()  presses, releases, clicks
//   RenderOverlay stage:  UiSystem::Render()        layout and draw lists when something
//                                                   changed, then the sprite batch
// RegisterUi() (ui_registry.h) installs both, the tween hook and the scripted
// "press" resolver.
#include <glm/vec2.hpp>
#include <string_view>

#include "platform/ui/draw_list.h"
#include "platform/ui/rect_math.h"
#include "platform/ui/ui_layout.h"

namespace platform {

class SpriteBatch;
class UiBatchSubmitter;

class UiSystem {
public:
    static void ProcessInput();
    // Lays out every canvas and queues its quads on the render unit's sprite batch
    // (RenderSystem::Sprites(), flushed by the render unit after the overlays).
    static void Render();

    // Render builds layout, quads and font atlases only where something draws
    // them: by default when a renderer exists, so headless runs build none.
    enum class Drawing { WhenRendered, Always, Never };
    static void SetDrawing(Drawing mode);
    static bool IsDrawing();

    // Lays everything out now (each RectTransform's Rect/ScreenRect/EffectiveOpacity).
    static UiFrame UpdateLayout();
    // Every canvas's quads for the current screen, in drawing order.
    static DrawList BuildDrawList();
    // Screen size in pixels: the renderer's drawable (or back end) size, or the override (tests).
    static glm::vec2 ScreenSize();
    static void SetScreenSizeOverride(glm::vec2 pixels);  // (0, 0): back to the back end's

    // The screen rectangle of the first active element named `name` (or whose hierarchy
    // path ends with it, "Panel/Ok"); false when there is none.
    static bool FindScreenRect(std::string_view name, UiRect& out);

    static SpriteBatch& Batch();
    // What hands interface textures to the batch: one for every overlay, so a
    // texture two of them draw (a glyph page) is in the batch's atlas once.
    static UiBatchSubmitter& Submitter();
    // Quads of the last Render (what the batch was given).
    static size_t LastQuadCount();
    // How many times Render has laid out and built quads: only when something
    // changed (Changes), the screen size moved or a field is focused.
    static size_t Rebuilds();
    static void Reset();  // forgets presses, focus and uploaded textures
};

}  // namespace platform
