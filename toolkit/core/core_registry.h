#pragma once
namespace Orvane::Core {
// Registers the toolkit's core components (DontDestroyOnLoad, OrvaneCore, SingletonSafeguard).
void RegisterOrvaneCore();
}  // namespace Orvane::Core
