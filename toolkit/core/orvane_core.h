#pragma once
// OrvaneCore: the toolkit's persistent host object; deferred calls run their
// Routines on it. OrvaneCore::Instance() creates it on first use.
#include "toolkit/core/standalone_singleton.h"

namespace Orvane::Core {

class OrvaneCore : public StandaloneSingleton<OrvaneCore> {};

}  // namespace Orvane::Core
