#pragma once
// SolveReport: what the taps of one level gave, the figures drawn from them,
// and the report.json form.
#include <glm/vec2.hpp>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/solver/level_attempts.h"

struct TapRecord {
    glm::vec2 tap{0.0f};                 // screen fractions, (0, 0) bottom-left
    int column = 0, row = 0;             // row 0 at the bottom
    AttemptResult result;
    std::optional<TapOutcome> later;     // the same tap, tapLater seconds later
    std::vector<TapOutcome> shifted;     // the same tap one, two, ... frames later (as frameShifts)
};

struct LevelReport {
    std::string file;
    int columns = 0, rows = 0;
    double tapTime = 0, laterTapTime = 0;
    LevelSetup setup, laterSetup;
    std::vector<TapRecord> taps;         // row after row, from the bottom
    std::string error;                   // set when the level could not be tried
    std::vector<int> frameShifts;        // frames after tapTime that every tap was tried again
    std::optional<std::vector<OffView>> offView;  // when the view was checked

    // Derived by Summarise().
    int wins = 0, movingTaps = 0, movingWins = 0, touchlessWins = 0;
    int undecided = 0;                   // taps the level-end rule never decided
    int hitTaps = 0;                     // taps whose ball met anything
    double hitWinShare = 0;              // of those, the share that wins
    double winShare = 0, movingWinShare = 0;
    std::vector<int> regions;            // sizes in cells of the winning regions, largest first
    double frameAgreement = 1;           // share of taps whose result is the same at every frame shift
    // Per mechanic of Mechanics(): winning taps that set it off.
    std::vector<int> winsSettingOff;
    int winsUsingTaught = 0;             // winning taps that set off a mechanic the level teaches
    double laterSame = 0;                // share of taps whose result is the same later
    double winsHoldLater = 0;            // share of winning taps that still win later
    std::optional<double> difficulty;    // none when the level cannot be won
};

// The cell grid of a level, taps at the cell centres.
std::vector<TapRecord> GridTaps(int columns, int rows);
// Fills the derived figures from the taps.
void Summarise(LevelReport& report);
nlohmann::json ReportJson(const LevelReport& report);
