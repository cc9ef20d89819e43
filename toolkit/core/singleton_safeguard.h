#pragma once
// SingletonSafeguard: an empty marker component. Nothing reads it; scene
// authors may put it on objects that hold a singleton, to flag them.
#include "platform/core/component.h"

namespace Orvane::Core {

class SingletonSafeguard : public platform::Component {};

}  // namespace Orvane::Core
