#pragma once
// The heat map's legend: a strip along the bottom of the picture with a swatch
// and a count for each result (win, lose, miss, undecided), then what the
// winning taps set off ("BOMB 5  GLASS 3 ..."), in a small pixel font.
#include "game/solver/solve_report.h"
#include "platform/render/screenshot.h"

struct LegendColour {
    float r, g, b, a;
};

LegendColour OutcomeColour(TapOutcome outcome);
// Draws the legend over the bottom rows of `image`.
void DrawLegend(platform::PixelImage& image, const LevelReport& report);
