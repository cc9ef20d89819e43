#pragma once
// MANAGED_BEHAVIOURS_USE_TRY_CATCH (a toolkit compile-time symbol, defined by
// the build preset up to Master, so in every preset): each orchestrator
// callback runs inside its own error catch, so one failing behaviour is
// logged and the rest of the pass still runs. Without it (-D...=OFF) an error
// ends the pass (the rest of that array waits for the next frame) and the
// engine logs it for the orchestrator.
