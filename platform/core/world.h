#pragma once
// World: the flat per-phase call lists and the end-of-frame destroy queue.
// Each list holds only components whose class defines that point, so the
// frame never searches and never allocates.
#include <vector>

#include <exception>
#include <string>

#include "platform/core/call_list.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace platform {

class World {
public:
    // Life-cycle dispatch, in frame order.
    static void RunFixedUpdate();
    static void RunStart();
    static void RunUpdate();
    static void RunLateUpdate();
    static void FlushDestroys();

    // Activation and enabling (GameObject and Component call these).
    static void Activate(Component& c);
    static void Deactivate(Component& c);
    static void QueueDestroy(GameObject& go);
    static void QueueDestroy(Component& c);
    static void DestroyNow(GameObject& go);
    // Destroys many objects (with their children) at once, in linear time.
    static void DestroyAll(const std::vector<GameObject*>& objects);
    // Takes a component out of every list (its destructor calls this).
    static void Forget(Component& c);
    static void QueueDestroyAfter(Object& o, double seconds);

    // An error escaping a life-cycle call is logged and the frame goes on.
    template <class F>
    static void Guarded(Component& c, const char* point, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            Log::Exception(e, std::string(point) + " of " + c.GetGameObject().HierarchyPath());
        } catch (...) {
            Log::Exception(std::string(point) + " of " + c.GetGameObject().HierarchyPath() + ": unknown error");
        }
    }

    static size_t UpdateCount() { return _update.Size(); }
    // Components waiting for their Start, holes not counted.
    static size_t StartCount() { return _start.Count(); }
    static bool HasPendingDestroys() { return !_pendingObjects.empty() || !_pendingComponents.empty(); }
    static void ClearDelayedDestroys();

private:
    template <void (Component::*Call)()>
    static void Run(CallList& list, const char* name);
    static void Register(Component& c);  // into the lists of the points it defines
    static void FinishDestroy(const std::vector<Ref<GameObject>>& roots);
    static void FinishDestroy(Component& c);

    static inline CallList _start{&ComponentRecord::startIndex}, _update{&ComponentRecord::updateIndex},
        _late{&ComponentRecord::lateIndex}, _fixed{&ComponentRecord::fixedIndex};
    // Refs: a scene torn down meanwhile may free what was queued.
    static inline std::vector<Ref<GameObject>> _pendingObjects;
    static inline std::vector<Ref<Component>> _pendingComponents;
    struct Delayed {
        double at;
        uint64_t order;  // equal times keep request order
        Ref<Object> object;
        bool operator>(const Delayed& o) const { return at != o.at ? at > o.at : order > o.order; }
    };
    static void QueueDueDestroys();
    static inline std::vector<Delayed> _delayed;  // a min-heap on time
    static inline uint64_t _delayedOrder = 0;
};

}  // namespace platform
