#pragma once
// MANAGED_BEHAVIOURS_USE_TRY_CATCH (defined by the build preset, in every
// preset): each orchestrator callback runs inside its own error catch, so one
// failing behaviour is logged and the rest of the pass still runs. Without it
// an error ends the pass (the rest of that array waits for the next frame)
// and the engine logs it for the orchestrator.
//
// A build without the preset machinery gets the preset's default.
#if !__has_include("quellix_build_preset.h") && !defined(MANAGED_BEHAVIOURS_USE_TRY_CATCH)
#define MANAGED_BEHAVIOURS_USE_TRY_CATCH
#endif
