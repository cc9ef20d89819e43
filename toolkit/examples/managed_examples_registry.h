#pragma once

namespace Orvane::Examples {

// The components of the managed-behaviour and scene-group examples.
void RegisterManagedExamples();

}  // namespace Orvane::Examples
