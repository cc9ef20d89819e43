// Builds without the solver's commands (the browser's): solve and verify
// fork workers and write reports, which a page cannot do.
#include "game/solver/solve_command.h"

void RegisterSolver() {}
