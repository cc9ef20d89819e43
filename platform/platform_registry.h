#pragma once
namespace platform {
// Registers the engine's own component types and frame hooks (physics, rendering, interface…).
void RegisterPlatform();
}  // namespace platform
