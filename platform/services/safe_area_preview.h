#pragma once
// SafeAreaPreview: with --safe-area on a desktop, shows what the pretended
// phone would cover, over everything else: the strips outside the safe area
// dimmed, a cutout in the middle of the top strip (the left one on a screen
// wider than tall) and a home indicator bar in the bottom one. Screenshots of
// a notched phone then look like one. Nothing is drawn for the system's own
// safe area, which the real screen already shows.
#include <glm/vec2.hpp>

#include "platform/ui/draw_list.h"

namespace platform {

class SafeAreaPreview {
public:
    static constexpr int kRenderOrder = 950'000;  // after the ad overlay, before the sprite flush

    // The preview's quads for this screen (empty when the safe area is the whole screen).
    static DrawList BuildDrawList(glm::vec2 screen);
    // Installs the RenderOverlay hook. Safe to call more than once.
    static void Register();
};

}  // namespace platform
