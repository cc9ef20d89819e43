#pragma once
// StandaloneSingleton<T>: a service that exists whenever somebody asks for it.
// T::Instance() finds the first active T in the loaded scenes or, failing
// that, creates a scene object named after T's full type name
// ("Orvane.Core.OrvaneCore") that carries one. Either way the instance's
// object persists across scene loads from then on.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/scene/scene_manager.h"
#include "toolkit/core/type_name.h"

namespace Orvane::Core {

template <class T>
class StandaloneSingleton : public platform::Component {
public:
    // The cached instance; found or created when missing, so never null.
    static T* Instance() {
        if (!_instance) {
            SetInstance(platform::FindFirstObjectOfType<T>());
            if (_instanceNull) {
                platform::GameObject* go = platform::GameObject::Create(FullTypeName<T>());
                go->AddComponent<T>();  // its Awake runs here, before the assignment below
                SetInstance(go->GetComponent<T>());
            }
        }
        return _instance.GetOrNull();
    }
    // Caches `value` (which may be null); a live one is made to persist across scene loads.
    static void SetInstance(T* value) {
        _instance = value;
        _instanceNull = !_instance;
        // Our runtime is always "playing": there is no editor edit mode.
        if (!_instanceNull) platform::DontDestroyOnLoad(&value->GetGameObject());
    }
    static bool InstanceNull() { return _instanceNull; }

private:
    static inline platform::Ref<T> _instance;
    static inline bool _instanceNull = true;
};

}  // namespace Orvane::Core
