#pragma once

namespace Orvane::ApplicationStack {
// Registers the application stack's components with the scene loader.
void RegisterApplicationStack();
}
