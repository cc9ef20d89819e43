#pragma once
// `quellix solve` and `quellix verify`.
void RegisterSolver();
