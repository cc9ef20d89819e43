#pragma once
// MANAGED_BEHAVIOURS_USE_TRY_CATCH: each orchestrator callback runs inside
// its own error catch, so one failing behaviour is logged and the rest of the
// pass still runs. Without it an error ends the pass (the rest of that array
// waits for the next frame) and the engine logs it for the orchestrator.
// Defined in every build preset.
#ifndef MANAGED_BEHAVIOURS_USE_TRY_CATCH
#define MANAGED_BEHAVIOURS_USE_TRY_CATCH 1
#endif
