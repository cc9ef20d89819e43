#pragma once
namespace Orvane::Examples {
// Registers the components that the scenes under examples/toolkit/ use to drive the toolkit.
void RegisterToolkitExamples();
}  // namespace Orvane::Examples
