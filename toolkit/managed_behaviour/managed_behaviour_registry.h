#pragma once

namespace Orvane::ManagedBehaviour {

// Registers the orchestrator component with the scene loader.
void RegisterManagedBehaviour();

}  // namespace Orvane::ManagedBehaviour
