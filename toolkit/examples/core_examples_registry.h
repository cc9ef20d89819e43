#pragma once
namespace Orvane::Core::Examples {
// Registers the components of the core toolkit's example scenes (examples/toolkit/).
void RegisterCoreExamples();
}  // namespace Orvane::Core::Examples
