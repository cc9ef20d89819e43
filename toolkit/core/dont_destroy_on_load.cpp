/*
 * Start hands the owning game object to the platform function of the same name.
 */
#include "toolkit/core/dont_destroy_on_load.h"

#include "platform/core/game_object.h"

namespace Orvane::Core::Miscs {

void DontDestroyOnLoad::Start() { platform::DontDestroyOnLoad(&GetGameObject()); }

}  // namespace Orvane::Core::Miscs
