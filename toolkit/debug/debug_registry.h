#pragma once
namespace Orvane::DebugMenu {
// Registers the debug menu's and the debug gizmos' components and their scene-callable operations.
void RegisterOrvaneDebug();
}  // namespace Orvane::DebugMenu
