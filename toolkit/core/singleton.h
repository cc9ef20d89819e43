#pragma once
// Singleton<T>: a component placed in a scene by its author, reached through
// T::Instance(). The first read after the instance is gone searches the
// loaded scenes for the first active T; it never creates one.
//
//   class ScreenShakeController : public Orvane::Core::Singleton<ScreenShakeController> { ... };
//   if (auto* shake = ScreenShakeController::Instance()) shake->Shake();
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/scene/scene_manager.h"

namespace Orvane::Core {

template <class T>
class Singleton : public platform::Component {
public:
    // The cached instance, searched for when missing; null when none is loaded.
    static T* Instance() {
        if (!_instance) SetInstance(platform::FindFirstObjectOfType<T>());
        return _instance.GetOrNull();
    }
    // Caches `value` (which may be null) as the instance.
    static void SetInstance(T* value) {
        _instance = value;
        _instanceNull = !_instance;
    }
    // True when the cached instance was last set to a missing value.
    static bool InstanceNull() { return _instanceNull; }

private:
    // One slot per concrete T; a Ref, so a destroyed instance reads as missing.
    static inline platform::Ref<T> _instance;
    static inline bool _instanceNull = true;
};

}  // namespace Orvane::Core
