#pragma once
// Pictures of a solve: a level's frame under a translucent grid of its win,
// lose, miss and undecided cells with a legend of what the wins set off, and
// one page with every level side by side.
#include <vector>

#include "game/solver/solve_report.h"
#include "platform/render/screenshot.h"

// `frame` is the level as the player sees it before the tap (top row first);
// empty: a plain background of width x height.
platform::PixelImage HeatMap(const platform::PixelImage& frame, int width, int height, const LevelReport& report);

// The heat maps at a quarter size in rows of five; under each a bar of the
// share of moving taps that win (a tick marks `limit`), framed green when the
// level keeps the rules and red when it does not.
platform::PixelImage SummaryPage(const std::vector<platform::PixelImage>& maps, const std::vector<LevelReport>& reports,
                                 const std::vector<bool>& keepsRules, double limit);
