/*
 * Takes components through their life cycle and carries out destruction. Activate runs Awake and
 * OnEnable, then puts a component on the start list; RunStart moves it from there to the phase
 * lists that the other Run methods walk. Destroying has two halves: QueueDestroy unlists
 * components and marks them, and the FinishDestroy overloads run the closing callbacks, with
 * FlushDestroys emptying the queues and DestroyAll skipping them. Callbacks can change the very
 * state being worked on, so flags are set before a call and checked again after it, and objects
 * awaiting destruction are held by Ref.
 */
#include "platform/core/world.h"

#include "platform/core/changes.h"

#include <algorithm>
#include <functional>

#include "platform/core/log.h"
#include "platform/routine/scheduler.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"

namespace platform {

// Phases() is a bit mask, so a component joins one list for each per-frame bit it sets, and none
// if it sets none of the three.
void World::Register(Component& c) {
    const uint32_t phases = c.Phases();
    if (phases & kPhaseUpdate) _update.Add(&c);
    if (phases & kPhaseLateUpdate) _late.Add(&c);
    if (phases & kPhaseFixedUpdate) _fixed.Add(&c);
}

void World::Activate(Component& c) {
    // Does nothing in an inactive hierarchy, so Awake waits until the first activation that finds
    // the object active.
    if (c._destroying || !c._gameObject->ActiveInHierarchy()) return;
    if (!c._awoken) {
        // Set before the call, so Awake runs once even if it throws or leads back into Activate.
        c._awoken = true;
        if (c.Phases() & kPhaseAwake) Guarded(c, "Awake", [&] { c.Awake(); });
        // Awake may have destroyed the component or deactivated its object, so the opening test is
        // repeated before OnEnable.
        if (c._destroying || !c._gameObject->ActiveInHierarchy()) return;
    }
    if (!c._enabled || c._enabledCalled) return;
    c._enabledCalled = true;
    if (c.Phases() & kPhaseOnEnable) Guarded(c, "OnEnable", [&] { c.OnEnable(); });
    if (!c._enabledCalled) return;  // disabled from inside OnEnable
    // A component that has not started waits in _start for RunStart. One enabled again later goes
    // straight back to its phase lists, so Start does not run twice.
    if (!c._started) _start.Add(&c);
    else Register(c);
}

void World::Deactivate(Component& c) {
    // Only a component that was given its enable step is disabled, which keeps OnEnable and
    // OnDisable in pairs.
    if (!c._enabledCalled) return;
    c._enabledCalled = false;
    Forget(c);
    // Routines outlive a plain disable; they stop here only when the object is inactive or the
    // component is being destroyed.
    if (!c._gameObject->ActiveInHierarchy() || c._destroying) RoutineScheduler::StopAll(&c);
    if (c.Phases() & kPhaseOnDisable) Guarded(c, "OnDisable", [&] { c.OnDisable(); });
}

void World::RunStart() {
    _start.Walk([](Component* c) {
        // A hole must be skipped before its fields are touched, or the steps below would mark it
        // started and register it.
        if (c == CallList::Hole()) return;
        _start.Remove(c);
        // Set before Start runs, so a Start that throws still counts as done and is not tried
        // again next frame.
        c->_started = true;
        if (c->Phases() & kPhaseStart) Guarded(*c, "Start", [&] { c->Start(); });
        if (c->_enabledCalled) Register(*c);
    });
}

template <void (Component::*Call)()>
void World::Run(CallList& list, const char* name) {
    // Inlined into the walk: a call per component to a lambda holding the try cost ~50% of a pass.
    list.Walk([name](Component* c) __attribute__((always_inline)) {
        // The try sits inside the walk, so an error ends this component's call only and the rest
        // still get theirs. The message text is built only on failure.
        try {
            (c->*Call)();
        } catch (const std::exception& e) {
            Log::Exception(e, std::string(name) + " of " + c->GetGameObject().HierarchyPath());
        } catch (...) {
            Log::Exception(std::string(name) + " of " + c->GetGameObject().HierarchyPath() + ": unknown error");
        }
    });
}

void World::RunUpdate() { Run<&Component::Update>(_update, "Update"); }
void World::RunLateUpdate() { Run<&Component::LateUpdate>(_late, "LateUpdate"); }
void World::RunFixedUpdate() { Run<&Component::FixedUpdate>(_fixed, "FixedUpdate"); }

// Sets no flag itself; it gathers the components of the whole subtree, an object's own before
// those of its children, for the caller to mark.
static void MarkDestroying(GameObject& go, std::vector<Component*>& out) {
    for (auto& c : go.Components()) out.push_back(c.get());
    for (Transform* child : go.GetTransform().Children()) MarkDestroying(child->GetGameObject(), out);
}

// Callers don't track which lists hold the component, so all four are asked and Remove has to
// accept one that is not listed.
void World::Forget(Component& c) {
    _start.Remove(&c);
    _update.Remove(&c);
    _late.Remove(&c);
    _fixed.Remove(&c);
}

void World::QueueDestroy(GameObject& go) {
    Changes::Mark();
    std::vector<Component*> all;
    MarkDestroying(go, all);
    for (Component* c : all) {
        // Stops receiving calls now; OnDisable and OnDestroy follow at the end of the frame.
        Forget(*c);
        RoutineScheduler::StopAll(c);
        c->_destroying = true;
        c->_gameObject->ForgetCachedComponents();
    }
    // Of the objects, only the root is flagged here; those below it get their flag in
    // FinishDestroy, though their components are already marked above.
    go._destroying = true;
    _pendingObjects.emplace_back(&go);
}

void World::QueueDestroy(Component& c) {
    // Refused before anything is changed, so the transform keeps its place in the lists and its
    // routines.
    if (&c == &c.GetGameObject().GetTransform()) {
        Log::Error("A transform cannot be destroyed on its own; destroy its game object instead");
        return;
    }
    Changes::Mark();
    Forget(c);
    RoutineScheduler::StopAll(&c);
    c._destroying = true;
    c._gameObject->ForgetCachedComponents();
    _pendingComponents.emplace_back(&c);
}

void World::FinishDestroy(Component& c) {
    // OnDisable goes only to a component still enabled, and OnDestroy below only to one whose
    // Awake was reached.
    if (c._enabledCalled) {
        c._enabledCalled = false;
        if (c.Phases() & kPhaseOnDisable) Guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
    if (c._awoken && (c.Phases() & kPhaseOnDestroy)) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    // Repeated after the callbacks because OnDisable or OnDestroy may have started new routines.
    RoutineScheduler::StopAll(&c);
}

// Parents come before their descendants in the result; the freeing loop in FinishDestroy relies on
// this when it walks the list backwards.
static void CollectSubtree(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    for (Transform* child : go.GetTransform().Children()) CollectSubtree(child->GetGameObject(), out);
}

// Destroys many trees at once, in time linear in their size: OnDisable and
// OnDestroy tree by tree, then every root leaves its sibling list in one pass
// per list, then the objects are freed, children first.
void World::FinishDestroy(const std::vector<Ref<GameObject>>& roots) {
    std::vector<GameObject*> subtree;
    std::vector<Ref<GameObject>> tree;  // Refs: a callback may destroy part of it at once
    for (const Ref<GameObject>& r : roots) {
        GameObject* go = r.GetOrNull();
        if (!go) continue;  // went with a parent destroyed just before
        subtree.clear();
        CollectSubtree(*go, subtree);
        tree.assign(subtree.begin(), subtree.end());
        for (const Ref<GameObject>& ref : tree) {
            GameObject* o = ref.GetOrNull();
            if (!o || o->_torn) continue;  // gone, or a root of this batch under another one
            o->_torn = true;
            o->_destroying = true;
            o->ForgetCachedComponents();
            // By index: an OnDestroy may add a component to its own object.
            for (size_t k = 0; k < o->Components().size(); ++k) {
                Component* c = o->Components()[k].get();
                // Also marks a component added during this loop, so Activate will refuse it from
                // now on.
                c->_destroying = true;
                FinishDestroy(*c);
            }
        }
    }
    // Sibling lists: mark the leaving transforms, then sweep each list once.
    // A root of the batch under another one goes with that one.
    std::vector<GameObject*> marked;
    for (const Ref<GameObject>& r : roots) {
        GameObject* go = r.GetOrNull();
        // _leaving doubles as a "seen" mark here, so an object queued twice is taken once.
        if (!go || go->_leaving) continue;
        go->_leaving = true;
        marked.push_back(go);
    }
    std::vector<GameObject*> leaving;
    for (GameObject* go : marked) {
        bool under = false;
        // Keeps only the topmost roots. If A and its descendant B are both in the batch, B's walk
        // up meets A's flag, and only A enters `leaving`.
        for (Transform* p = go->GetTransform().Parent(); p && !under; p = p->Parent()) under = p->GetGameObject()._leaving;
        if (!under) leaving.push_back(go);
    }
    // The flags are narrowed to the topmost roots, so the sweep leaves B in its parent's child
    // list and CollectSubtree still reaches it from A.
    for (GameObject* go : marked) go->_leaving = false;
    for (GameObject* go : leaving) go->_leaving = true;
    std::vector<std::vector<Transform*>*> lists;
    for (GameObject* go : leaving) {
        Transform& t = go->GetTransform();
        std::vector<Transform*>* list = t.Parent() ? &t.Parent()->_children
                                       : go->GetScene() && t._rootOf == go->GetScene() ? &go->GetScene()->RootList()
                                                                                        : nullptr;
        // _sweep records that a list is already chosen: 500 leaving children of one parent cost
        // one pass over its list, not 500.
        if (list && !(t.Parent() ? t.Parent()->_sweep : go->GetScene()->_sweep)) {
            (t.Parent() ? t.Parent()->_sweep : go->GetScene()->_sweep) = true;
            lists.push_back(list);
        }
    }
    for (auto* list : lists) {
        std::erase_if(*list, [](Transform* t) { return t->GetGameObject()._leaving; });
    }
    for (GameObject* go : leaving) {
        Transform& t = go->GetTransform();
        // The parent is read before the link is cut below, since it is the way back to the _sweep
        // flag that must be cleared.
        if (t.Parent()) t.Parent()->_sweep = false;
        else if (go->GetScene()) go->GetScene()->_sweep = false;
        t._parent = nullptr;
        t._rootOf = nullptr;
    }
    // Children first, so no object outlives the one it hangs from.
    for (GameObject* go : leaving) {
        subtree.clear();
        CollectSubtree(*go, subtree);
        // For A with child B and grandchild C the list is A, B, C, so C is freed first and A last.
        for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
            GameObject* o = *it;
            // An object in a scene is owned by it, so ownership is taken back and dropped; one
            // without a scene is deleted directly.
            if (Scene* s = o->GetScene()) s->Release(o).reset();
            else delete o;
        }
    }
}

void World::QueueDestroyAfter(Object& o, double seconds) {
    // Written as a negated test so that a NaN delay also lands here and stays out of the heap,
    // whose ordering it would upset.
    if (!(seconds > 0)) {
        if (auto* go = dynamic_cast<GameObject*>(&o)) Destroy(go);
        else if (auto* c = dynamic_cast<Component*>(&o)) Destroy(c);
        return;
    }
    _delayed.push_back({Time::GameTime() + seconds, _delayedOrder++, Ref<Object>(&o)});
    std::push_heap(_delayed.begin(), _delayed.end(), std::greater<>{});
}

void World::QueueDueDestroys() {
    // The margin absorbs rounding: 0.1 + 0.2 is stored as slightly more than 0.3, so a clock
    // reading exactly 0.3 would otherwise miss it.
    const double now = Time::GameTime() + 1e-9;
    while (!_delayed.empty() && _delayed.front().at <= now) {
        std::pop_heap(_delayed.begin(), _delayed.end(), std::greater<>{});
        // The Ref is copied and the entry removed before Destroy is called, so the heap is whole
        // by then. If the object is already gone, both casts give null and nothing happens.
        Ref<Object> ref = _delayed.back().object;
        _delayed.pop_back();
        Object* o = ref.GetOrNull();
        if (auto* go = dynamic_cast<GameObject*>(o)) Destroy(go);
        else if (auto* c = dynamic_cast<Component*>(o)) Destroy(c);
    }
}

void World::ClearDelayedDestroys() { _delayed.clear(); }

void World::FlushDestroys() {
    QueueDueDestroys();
    // Callbacks may queue more destroys, so this repeats until both queues are empty.
    while (!_pendingComponents.empty() || !_pendingObjects.empty()) {
        // Taking the queue away lets an OnDestroy push new entries without disturbing the loop
        // over these.
        auto components = std::move(_pendingComponents);
        _pendingComponents.clear();
        std::vector<Ref<GameObject>> owners;  // an OnDestroy may free one of them
        for (const Ref<Component>& r : components) {
            Component* c = r.GetOrNull();
            // Skips a component that was freed meanwhile or queued more than once.
            if (!c || c->_removing) continue;
            FinishDestroy(*c);
            c->_removing = true;
            GameObject* go = c->_gameObject;
            if (!go->_sweepComponents) {
                go->_sweepComponents = true;
                owners.emplace_back(go);
            }
        }
        // One pass per object, however many of its components went.
        for (const Ref<GameObject>& owner : owners) {
            GameObject* go = owner.GetOrNull();
            if (!go) continue;
            go->_sweepComponents = false;
            std::erase_if(go->_components, [](const std::unique_ptr<Component>& c) { return c->_removing; });
            go->ForgetCachedComponents();
        }
        // Taken only after the component callbacks, so objects they queued go in this same pass.
        auto objects = std::move(_pendingObjects);
        _pendingObjects.clear();
        FinishDestroy(objects);
    }
}

void World::DestroyNow(GameObject& go) { DestroyAll({&go}); }

void World::DestroyAll(const std::vector<GameObject*>& objects) {
    std::vector<Ref<GameObject>> roots;
    roots.reserve(objects.size());
    for (GameObject* go : objects) {
        if (!go) continue;
        QueueDestroy(*go);
        // QueueDestroy is used for its marking; the entry it has just pushed is taken off again
        // because the batch is finished below, not at the next flush.
        _pendingObjects.pop_back();
        roots.emplace_back(go);
    }
    FinishDestroy(roots);
}

}  // namespace platform
