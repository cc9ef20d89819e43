#pragma once
// LevelMarks: what a heat map shows over the level's frame besides its cells:
// the fall line (where the level's centre meets it) and the outline of every
// glass piece, as the main camera sees them, in image pixels (top row 0).
#include <glm/vec2.hpp>

#include <optional>
#include <vector>

#include "platform/render/screenshot.h"

struct LevelMarks {
    std::optional<float> fallLineRow;             // image row of the fall line under the level's centre
    std::vector<std::vector<glm::vec2>> glass;    // one closed outline per piece
};

// From the level loaded now (its controller and main camera), for a frame of width x height.
LevelMarks FindLevelMarks(int width, int height);
// A dashed yellow fall line and cyan glass outlines, two pixels wide.
void DrawLevelMarks(platform::PixelImage& image, const LevelMarks& marks);
