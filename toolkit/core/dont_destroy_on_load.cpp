/*
 * Makes the whole owning game object, not just this component, persistent.
 */
#include "toolkit/core/dont_destroy_on_load.h"

#include "platform/core/game_object.h"

namespace Orvane::Miscs {

void DontDestroyOnLoad::Start() { platform::DontDestroyOnLoad(&GetGameObject()); }

}  // namespace Orvane::Miscs
