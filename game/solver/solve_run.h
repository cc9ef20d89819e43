#pragma once
// Solving levels with worker processes. Each worker sets one level up from a
// clean start (it is forked before anything is loaded) and tries a slice of
// its taps; results come back as text lines through a pipe. Pictures are made
// by one more worker per level, once its taps are in.
#include <string>
#include <vector>

#include "game/solver/solve_report.h"

struct SolveRequest {
    std::vector<std::string> files;
    int columns = 25, rows = 40;
    double tapTime = 3.0;
    double laterDelta = 1.3;      // the second try of every tap, this much later; 0: none
    std::vector<int> frameShifts; // every tap tried again this many frames after tapTime
    bool checkView = false;       // every level object within the view on each screen shape
    int jobs = 1;
    double dt = 1.0 / 60.0;
    int width = 540, height = 960;
    std::string pictureDir;       // empty: no pictures
    bool progress = true;         // a progress bar on standard error
};

struct SolveTotals {
    long long attempts = 0;
    double simulatedSeconds = 0;  // in the attempts
    double wallSeconds = 0;
};

// Fills one report per file, in order (Summarise() already applied).
SolveTotals SolveLevels(const SolveRequest& request, std::vector<LevelReport>& reports);
