#pragma once
// AdOverlay: what the simulated ad networks put on screen, over everything
// else (drawn in the RenderOverlay stage after the interface):
//   a shown video ad   a full-screen panel with "Test ad" in test mode, the
//                      placement name, the countdown, a skip button from 3 s
//                      and a close button once the countdown is over;
//   loaded banners     a strip across the bottom ("Test banner" for the test unit).
// Both keep their parts inside the device's safe area; the video's panel
// still covers the whole screen.
// While an ad is on screen every new finger counts as over the interface (the
// game ignores it); a tap on skip or close ends the ad.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/ui/draw_list.h"
#include "platform/ui/rect_math.h"

namespace platform {

struct VideoAdState;

// Where the parts of a video ad sit, in screen pixels (origin bottom-left, y up).
struct AdOverlayLayout {
    UiRect screen;
    UiRect safeArea;     // where the parts below stay
    UiRect testLabel;    // top-left badge
    UiRect placement;    // centre
    UiRect countdown;    // top-right, where the close button comes
    UiRect closeButton;  // top-right
    UiRect skipButton;   // bottom-right
};

class AdOverlay {
public:
    static constexpr int kInputOrder = -900;     // after InputSystem (-1000), before the interface (0)
    static constexpr int kRenderOrder = 900'000;  // after the interface (0), before the sprite flush
    static constexpr const char* kSkipLabel = "Skip";
    static constexpr const char* kCloseLabel = "X";
    static constexpr const char* kTestBannerLabel = "Test banner";

    // The video ad's parts on this screen, inside its safe area (Device's for that size unless given).
    static AdOverlayLayout Layout(glm::vec2 screen);
    static AdOverlayLayout Layout(glm::vec2 screen, const UiRect& safeArea);
    // The loaded banners on this screen, in screen pixels (origin bottom-left,
    // y up); the list is the overlay's own, valid until the next call.
    static const std::vector<UiRect>& BannerRects(glm::vec2 screen);
    // The countdown as shown: whole seconds left, rounded up ("3").
    static std::string CountdownText(const VideoAdState& ad);
    // The overlay's quads for this screen: the shown video ad (if any) over the banners.
    static DrawList BuildDrawList(glm::vec2 screen);
    static void BuildDrawList(glm::vec2 screen, DrawList& out);  // into a kept list

    // Input stage: claims this frame's presses while an ad shows; runs skip and close taps.
    static void ProcessInput();
    // RenderOverlay stage: queues the overlay's quads into the renderer's
    // sprite batch. They are built again only when what they show changes (a
    // banner loads, the screen or its safe area, an ad's countdown second or
    // buttons), so a steady frame allocates nothing.
    static void Render();
    // Builds the quads without a renderer too (benchmarks of the interface's cost).
    static void SetDrawing(bool always);
    // Rasterises the glyphs of every text the overlay may show on this screen
    // (labels, placements, the countdown's digits), so an ad appearing or
    // counting down rasterises nothing; before the first frame where drawn.
    static void PrepareGlyphs(glm::vec2 screen);
    // How many times Render has built its quads (only when what they show changed).
    static size_t Rebuilds();
};

// Installs the Input and RenderOverlay hooks. Safe to call more than once.
void RegisterAdOverlay();

}  // namespace platform
