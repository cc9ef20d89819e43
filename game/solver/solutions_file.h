#pragma once
// The known taps of each level (tests/fixtures/levels/solutions.json), written
// from a solve: per level a `win` tap from deep inside its largest winning
// region and a `lose` tap from among losing cells, as cell centres in screen
// fractions, (0, 0) bottom-left. Existing entries keep their `idea` and their
// place; a new level's entry goes where the build list puts it. The file keeps
// its layout: one entry a line.
#include <string>
#include <vector>

#include "game/solver/solve_report.h"

// Updates `path` (or writes it when absent). `build` is the build list, for
// the order of new entries. Returns false with `error` when the file cannot
// be read or written; `notes` says per level what was written or why not.
bool UpdateSolutions(const std::string& path, const std::vector<LevelReport>& reports,
                     const std::vector<std::string>& build, std::vector<std::string>& notes, std::string& error);
