#pragma once
// Compile-time switches of the debug tools. The build preset defines them;
// a build that does not defaults both on. With a switch at 0 the facilities
// still compile, and their public operations return without doing anything.
#ifndef DEBUG_MENU
#define DEBUG_MENU 1
#endif
#ifndef DEBUG_GIZMOS
#define DEBUG_GIZMOS 1
#endif

namespace Orvane {
inline constexpr bool kDebugMenuEnabled = DEBUG_MENU != 0;
inline constexpr bool kDebugGizmosEnabled = DEBUG_GIZMOS != 0;
}  // namespace Orvane
