#pragma once
// Compile-time switches of the debug tools. The build preset defines DEBUG_MENU
// and DEBUG_GIZMOS when they are on (and ORVANE_SCRIPTING_SYMBOLS_SET to say
// that it decided); a build without the preset table keeps both on. With a
// switch off the facilities still compile, and their public operations return
// without doing anything.
namespace Orvane {
#if defined(ORVANE_SCRIPTING_SYMBOLS_SET)
#if defined(DEBUG_MENU)
inline constexpr bool kDebugMenuEnabled = true;
#else
inline constexpr bool kDebugMenuEnabled = false;
#endif
#if defined(DEBUG_GIZMOS)
inline constexpr bool kDebugGizmosEnabled = true;
#else
inline constexpr bool kDebugGizmosEnabled = false;
#endif
#else
inline constexpr bool kDebugMenuEnabled = true;
inline constexpr bool kDebugGizmosEnabled = true;
#endif
}  // namespace Orvane
