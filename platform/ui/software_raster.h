#pragma once
// CPU drawing of a draw list into an RGBA8 buffer: previews and tests that need
// no GPU. Same conventions as the sprite batch (pixels, origin bottom-left).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/draw_list.h"

namespace platform {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom

    glm::vec4 At(int x, int yFromBottom) const;  // 0..1
};

// Draws the quads in order over `clear`, blending with straight alpha and bilinear sampling.
RgbaImage RasterizeDrawList(const DrawList& list, int width, int height, glm::vec4 clear = glm::vec4(0, 0, 0, 1));
bool WritePng(const RgbaImage& image, const std::string& path);

}  // namespace platform
