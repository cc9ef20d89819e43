#pragma once
// LevelRules: what a good level keeps to, read from
// assets/settings/level_rules.json, and the check of one level's report.
#include <optional>
#include <string>
#include <vector>

#include "game/solver/solve_report.h"

struct LevelRules {
    static constexpr const char* kPath = "assets/settings/level_rules.json";

    int columns = 10, rows = 16;     // the coarse grid verify taps
    double tapTime = 3.0;            // seconds after the level appears
    double stillSeconds = 3.0;       // nothing may move faster than restSpeed this long before a tap
    double restSpeed = 0.05;
    int freeLevels = 3;              // the first levels may be easy
    double maxMovingWinShare = 0.40; // of the taps that move an object, at most this share wins
    int minRegionCells = 2;          // the largest winning region has at least this many cells
    bool allowTouchlessWins = false; // a win without the ball meeting a level object

    // Reads the file; missing: the defaults. A malformed file gives nullopt and `error`.
    static std::optional<LevelRules> Load(const std::string& path, std::string& error);
};

// The rules a level breaks, one line each ("winnable: no tap wins"); empty when none.
std::vector<std::string> BrokenRules(const LevelRules& rules, const LevelReport& report, int levelIndex);
