#pragma once
// LevelRules: what a good level keeps to, read from
// assets/settings/level_rules.json, and the check of one level's report.
#include <map>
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
    int minRegionCells = 3;          // the largest winning region has at least this many cells
    bool allowTouchlessWins = false; // a win without the ball meeting a level object
    std::vector<int> frameShifts{1, 2};  // every tap again this many frames later...
    double minFrameAgreement = 0.98;     // ...gives the same result on this share of the cells
    double minTaughtWinShare = 0.80;     // of the winning taps, this share sets off what the level teaches
    bool checkView = true;               // every level object inside the view on every screen shape
    double minLayoutDistance = 0.62;     // no two levels nearer than this (LevelLayout::Distance)
    double firstOfMechanicMinShare = 0.20;  // a mechanic's first level: of the taps that hit anything, this share wins
    // Levels let off rules for now, by file stem and rule name, each with the reason verify prints.
    std::map<std::string, std::map<std::string, std::string>> exemptions;

    // Reads the file; missing: the defaults. A malformed file gives nullopt and `error`.
    static std::optional<LevelRules> Load(const std::string& path, std::string& error);
};

// The rules a level breaks, one line each ("winnable: no tap wins"); empty when none.
std::vector<std::string> BrokenRules(const LevelRules& rules, const LevelReport& report, int levelIndex);
// The rules that compare levels (distinct layouts, each mechanic's first level easy),
// one list per report.
std::vector<std::vector<std::string>> BrokenAcrossLevels(const LevelRules& rules, const std::vector<LevelReport>& reports);
// The mechanics whose first level, in the game's order (the build list), is `file`.
std::vector<std::string> FirstTaughtBy(const std::string& file);
// A broken rule's name: the text before its colon.
std::string RuleName(const std::string& broken);
// The exemption that lets `file` off `broken`, or null.
const std::string* Exemption(const LevelRules& rules, const std::string& file, const std::string& broken);
