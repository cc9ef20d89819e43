/*
 * Lists the declared switches with what this build really defines, and finds the preset it was
 * made with. The conditional blocks turn the presence of each symbol into a constant, and each
 * table row pairs that constant with its option. A row therefore holds both the rule, through
 * IncludedIn, and the outcome, in `_defined`, so the two can be compared.
 */
#include "toolkit/core/build/scripting_symbols.h"

#include <string_view>

#include "toolkit/core/events/event_handler.h"

#include "quellix_build_preset.h"

namespace Orvane::Core::Build {
namespace {

#ifdef DEBUG_EVENT_HANDLER
// These constants see only the symbols passed when this source is compiled, so it needs the same
// definitions as the code being switched.
constexpr bool kDebugEventHandler = true;
#else
constexpr bool kDebugEventHandler = false;
#endif
#ifdef MANAGED_BEHAVIOURS_USE_TRY_CATCH
constexpr bool kManagedTryCatch = true;
#else
constexpr bool kManagedTryCatch = false;
#endif
#ifdef DEBUG_GIZMOS
constexpr bool kDebugGizmos = true;
#else
constexpr bool kDebugGizmos = false;
#endif
#ifdef DEBUG_LOGS
constexpr bool kDebugLogs = true;
#else
constexpr bool kDebugLogs = false;
#endif
#ifdef DEBUG_LOGS_USE_TYPE
constexpr bool kDebugLogsUseType = true;
#else
constexpr bool kDebugLogsUseType = false;
#endif
#ifdef DEBUG_MENU
constexpr bool kDebugMenu = true;
#else
constexpr bool kDebugMenu = false;
#endif

// Keep in step with cmake/scripting_symbols.cmake; a test compares the two.
constexpr ScriptingSymbol kSymbols[] = {
    {"Orvane.Core.EventHandler", EventHandler::kScriptingSymbolOption, kDebugEventHandler},
    {"Orvane.ManagedBehaviour.ManagedBehaviour",
     {"Managed Behaviours TryCatch", "MANAGED_BEHAVIOURS_USE_TRY_CATCH", BuildTypePreset::Master},
     kManagedTryCatch},
    {"Orvane.DebugGizmos.DebugGizmos", {"Debug Gizmos", "DEBUG_GIZMOS", BuildTypePreset::Release}, kDebugGizmos},
    {"Orvane.Log.DebugLogManager", {"Debug Logs", "DEBUG_LOGS", BuildTypePreset::Release}, kDebugLogs},
    {"Orvane.Log.DebugLogManager", {"Debug Logs use [TYPE]", "DEBUG_LOGS_USE_TYPE", BuildTypePreset::Debug},
     kDebugLogsUseType},
    {"Orvane.DebugMenu.DebugMenu", {"Debug Menu", "DEBUG_MENU", BuildTypePreset::Release}, kDebugMenu},
};

}  // namespace

// The array has static storage, so the span stays valid for the whole run.
std::span<const ScriptingSymbol> ScriptingSymbols() { return kSymbols; }

BuildTypePreset ThisBuildPreset() {
    // The name must match BuildTypePresetName exactly, case included: "Release" gives Release,
    // while "release" ends in None.
    constexpr std::string_view name = QUELLIX_BUILD_PRESET_NAME;
    for (auto p : {BuildTypePreset::Debug, BuildTypePreset::Release, BuildTypePreset::Master})
        if (name == BuildTypePresetName(p)) return p;
    return BuildTypePreset::None;
}

}  // namespace Orvane::Core::Build
