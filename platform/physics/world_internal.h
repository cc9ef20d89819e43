#pragma once
// Inside the physics unit only: the records behind the handles and the Bullet
// objects they own. Nothing outside platform/physics includes this.
#include "platform/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace platform {
namespace physics_detail {

struct BodyRecord;
struct ColliderRecord;

// The broadphase box Bullet last worked out for an object, from what it
// depends on; while those stay, the box is handed over again unworked.
struct BoxMemo {
    btTransform world = btTransform::getIdentity(), interpolation = btTransform::getIdentity();
    const btCollisionShape* shape = nullptr;
    uint64_t edits = 0;
    btScalar margin = 0;  // Bullet's contact breaking threshold, process-wide
    btVector3 lo{0, 0, 0}, hi{0, 0, 0};
    bool valid = false;
};

// Hung on every btCollisionObject we create (its user pointer): what it
// belongs to and what it may touch. A shape's user pointer is its ColliderRecord.
struct ObjectInfo {
    BodyRecord* body = nullptr;   // the body it moves with; null when static
    uint32_t layers = 0;          // layer bits of its enabled colliders
    uint32_t mask = 0;            // layers those colliders collide with
    bool trigger = false;
    uint64_t key = 0;             // creation order, the tie-breaker everywhere
    ColliderRecord* single = nullptr;  // its only collider, when its shape is that collider's
    // The proxies its broadphase proxy is paired with (kept by IndexedPairCache).
    std::vector<btBroadphaseProxy*> partners;
    BoxMemo box;
};

// Bullet shapes shared by the objects whose sole collider has the same
// primitive shape on the same layer (hulls keep their own). A shared shape
// names no collider: its user pointer is null and its user indices hold its
// layer and that layer's mask (world_shared_shapes.cpp).
class SharedShapes {
public:
    using Key = std::tuple<int, float, float, float, float, float, int, int>;  // kind, size, radius, height, axis, layer
    struct Entry {
        Key key;
        std::unique_ptr<btCollisionShape> shape;
        int users = 0;
    };
    // The shape an object carries for its sole collider `c`, and in `held`
    // the share it now holds (null: the collider's own shape). Give the share
    // the object held before to Drop once Bullet no longer uses it.
    btCollisionShape* Take(const ColliderRecord& c, Entry*& held, const uint32_t* layerMasks);
    void Drop(Entry* held);
    void RefreshMasks(const uint32_t* layerMasks);

private:
    std::map<Key, std::unique_ptr<Entry>> _entries;
};

// The layer and mask of a shape for the child-pair filter: from its collider,
// or from a shared shape's indices. False for shapes that are not ours.
bool ShapeLayer(const btCollisionShape* shape, int& layer, uint32_t& mask);

struct ColliderRecord {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool alive = false;
    uint64_t key = 0;

    BodyRecord* body = nullptr;
    Pose pose;                    // in the body's frame, or world when static
    ShapeDesc shape;
    PhysicsMaterialDesc material;
    bool trigger = false;
    int layer = 0;
    bool enabled = true;
    void* userData = nullptr;

    std::unique_ptr<btCollisionShape> shapeObject;
    glm::vec3 shapeOffset{0.0f};  // hulls are centred on their points; this puts them back
    std::unique_ptr<btCollisionObject> object;  // static and trigger colliders only
    SharedShapes::Entry* objectShape = nullptr;  // the share its object carries
    bool objectPending = false;   // static and disabled: the object is made when it is enabled
    ObjectInfo info;

    ColliderId Id() const { return {index, generation}; }
    // Where the Bullet shape sits: the collider's pose plus the hull's centring.
    Pose ShapePose() const { return {pose.position + pose.rotation * shapeOffset, pose.rotation}; }
};

struct BodyRecord {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool alive = false;
    uint64_t key = 0;

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool kinematic = false;
    bool enabled = true;
    void* userData = nullptr;

    size_t orderSlot = 0;  // where Impl::order lists it
    bool comFixed = false;
    glm::vec3 fixedCom{0.0f};
    // Where Bullet's body frame sits in ours: at the centre of mass, turned to
    // the shape when the body has a single collider.
    Pose frame;
    bool frameIsIdentity = true;
    // ToBt(frame).inverse(), worked out again only when the frame changes.
    mutable Pose inverseOf;
    mutable btTransform frameInverse = btTransform::getIdentity();
    mutable bool inverseReady = false;
    const btTransform& FrameInverse() const;
    glm::vec3 inertia{1.0f};
    bool shapeDirty = true;
    bool hasTriggers = false;
    int bulletSlot = -1;               // its place in Bullet's list of non-static bodies (SteppingWorld)
    // The last prediction Bullet made for it still: from this pose at zero
    // velocities, over this step, it gave `result` (SteppingWorld).
    struct Prediction {
        btTransform from = btTransform::getIdentity(), result = btTransform::getIdentity();
        btVector3 linear{0, 0, 0}, angular{0, 0, 0};
        btScalar step = 0;
        bool valid = false;
    } prediction;

    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;
    SharedShapes::Entry* soleShape = nullptr;  // the share it carries for a sole collider
    std::vector<ColliderRecord*> colliders;  // attached ones, in creation order
    ObjectInfo info;

    BodyId Id() const { return {index, generation}; }
};

// Bullet's solver, which hands each manifold it is given to the contact pass
// right after setting it up: its points and both bodies' velocities (still
// those before the solve) are in the cache then.
class SamplingSolver : public btSequentialImpulseConstraintSolver {
public:
    explicit SamplingSolver(PhysicsWorld::Impl* owner) : _owner(owner) {}
    void convertContacts(btPersistentManifold** manifolds, int count, const btContactSolverInfo& info) override;

private:
    PhysicsWorld::Impl* _owner;
};

// The Bullet world with a hook right after collision detection, where the
// contact pass starts (and reads the trigger pairs, which the solver never sees).
class SteppingWorld : public btDiscreteDynamicsWorld {
public:
    SteppingWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                  btConstraintSolver* solver, btCollisionConfiguration* config,
                  PhysicsWorld::Impl* owner)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), _owner(owner) {}
    void performDiscreteCollisionDetection() override;
    // Bullet's own passes, less the work whose result is already known: a
    // still body's prediction, a box from an unchanged pose (world_at_rest.cpp).
    void predictUnconstraintMotion(btScalar timeStep) override;
    void updateAabbs() override;
    // Bullet finds a body in its list of non-static bodies by a linear search,
    // which makes unloading many bodies quadratic; these keep each body's place
    // (on its record) and remove it the same way, swapping the last one in.
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
    // Swept bodies' manifolds of the last step, which belong to no pair.
    const btAlignedObjectArray<btPersistentManifold*>& PredictiveManifolds() const { return m_predictiveManifolds; }
    bool collecting = false;

private:
    void NoteAdded(btRigidBody* body, int before);
    PhysicsWorld::Impl* _owner;
};

// What the narrow phase did to a pair the last time it ran on it with both
// objects still (static, or asleep): the inputs it had (poses, shapes, the
// world's edit count, the manifolds as they were) and whether it left the
// manifolds as it found them. While all of that holds, running it again
// would only age the points, so the pass ages them instead (world_at_rest.cpp).
struct ManifoldState {
    const btPersistentManifold* manifold = nullptr;
    const btCollisionObject* body0 = nullptr;
    const btCollisionObject* body1 = nullptr;
    btScalar breaking = 0, processing = 0;
    int count = 0;
};

struct PairMemo {
    const btCollisionAlgorithm* algorithm = nullptr;
    uint64_t edits = 0;
    btTransform pose0 = btTransform::getIdentity(), pose1 = btTransform::getIdentity();
    const btCollisionShape* shape0 = nullptr;
    const btCollisionShape* shape1 = nullptr;
    bool settled = false;
    std::vector<ManifoldState> manifolds;
    std::vector<btManifoldPoint> points;  // of all manifolds, in their order
    std::vector<int> ageSteps;            // what the pass added to each point's age
};

// The memos of the live pairs; a pair holds its own in m_internalInfo1.
class PairMemos {
public:
    PairMemo* Take();
    void Give(PairMemo* memo);
    void Clear();  // the pair cache is gone, and every pair with it

private:
    std::vector<std::unique_ptr<PairMemo>> _all;
    std::vector<PairMemo*> _free;
};

// The dispatcher whose near callback (RestingPairPass) skips what would not change.
class SteppingDispatcher : public btCollisionDispatcher {
public:
    SteppingDispatcher(btCollisionConfiguration* config, PhysicsWorld::Impl* owner);
    PhysicsWorld::Impl* Owner() const { return _owner; }
    // Before each collision pass: Bullet's own callback when no pair can be
    // still (nothing asleep, kinematic or attached as a trigger), which saves
    // a moving pile the look at every pair.
    void PassFor(PhysicsWorld::Impl& world);

private:
    PhysicsWorld::Impl* _owner;
    bool _resting = false;
};

// Bullet's hashed pair cache plus, for every proxy, the proxies it is paired
// with (on the object's ObjectInfo): removing an object costs its own pairs,
// not all of them (world_pairs.cpp). A pair's memo goes with it.
class IndexedPairCache : public btHashedOverlappingPairCache {
public:
    explicit IndexedPairCache(PairMemos* memos) : _memos(memos) {}
    void cleanOverlappingPair(btBroadphasePair& pair, btDispatcher* dispatcher) override;
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) override;
    void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1, btDispatcher* dispatcher) override;
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    const std::vector<btBroadphaseProxy*>* Partners(btBroadphaseProxy* proxy) const;

private:
    std::vector<btBroadphaseProxy*>& ListOf(btBroadphaseProxy* proxy);
    void PlacesOf(btBroadphaseProxy* proxy, std::vector<int>& places);
    // Objects that carry no ObjectInfo (none of ours) keep their lists here.
    std::unordered_map<btBroadphaseProxy*, std::vector<btBroadphaseProxy*>> _others;
    PairMemos* _memos;
    std::vector<int> _places;  // scratch
    // Bullet cleans a proxy's pairs and then removes them; the places found
    // for the first still hold for the second when no pair came or went.
    const btBroadphaseProxy* _placesOf = nullptr;
    uint64_t _placesAt = 0;
    uint64_t _changes = 0;     // pairs added or removed so far
};

// Decides which object pairs reach the narrow phase: layers, bodies, triggers.
struct PairFilter : public btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

// A pair's place in creation order: the lower key in the high half. The
// contact code keeps keys in 32 bits (they restart whenever the world empties).
inline uint64_t PairOrder(uint64_t lo, uint64_t hi) { return (lo << 32) | (hi & 0xFFFFFFFFu); }

// A pair of colliders seen in one manifold this step.
struct PairSample {
    uint64_t order = 0;
    uint32_t slotA = 0, slotB = 0;  // collider slots, the older collider first
    const btPersistentManifold* manifold = nullptr;
    bool touching = false;          // the solver pushed, or (triggers) a point reached zero separation
    bool trigger = false;
    bool checked = false;           // touching is known; else the manifold's points are read when needed
    glm::vec3 relativeVelocity{0.0f};  // A's less B's, before the solve
};

// A manifold with a compound on one side, read once the solver has pushed.
struct CompoundSample {
    const btPersistentManifold* manifold = nullptr;
    glm::vec3 velocity0{0.0f}, velocity1{0.0f};  // of its two objects, before the solve
};

struct PairKey {
    uint64_t order = 0;
    uint32_t slotA = 0, slotB = 0;
};

// Bullet objects carry their sole collider in their user indices, so that
// the contact pass reads no records: index = slot (-1: a compound or no
// collider), index2 = low 32 bits of its key, index3 = trigger.
constexpr float kDefaultSideFriction = 0.7745967f;  // sqrt(0.6): Bullet multiplies the two sides

// Shape helpers (world_shapes.cpp).
// `offset` receives where the shape's own origin lies in the collider's frame.
std::unique_ptr<btCollisionShape> BuildShape(const ShapeDesc& desc, glm::vec3& offset);
bool ValidateShape(const ShapeDesc& desc, const char* where);
float ShapeVolume(const ShapeDesc& desc);
// Signed gap between a sphere and the collider's surface at `world`; <= 0 when they touch.
float SphereGap(const ColliderRecord& collider, const btTransform& world, const btVector3& centre, float radius);

inline btVector3 ToBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform ToBt(const Pose& p) { return btTransform(ToBt(p.rotation), ToBt(p.position)); }
inline Pose ToPose(const btTransform& t) { return {ToGlm(t.getOrigin()), ToGlm(t.getRotation())}; }
Pose Compose(const Pose& a, const Pose& b);  // a then b: b expressed in a's frame
Pose Inverse(const Pose& p);

// Bullet's default pools hold 4096 manifolds and as many collision algorithms
// (4.4 MB at start); a level touches a few hundred pairs at most, and a full
// pool hands out heap blocks instead.
inline btDefaultCollisionConstructionInfo LevelSizedPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

}  // namespace physics_detail

struct PhysicsWorld::Impl {
    using BodyRecord = physics_detail::BodyRecord;
    using ColliderRecord = physics_detail::ColliderRecord;

    Impl();
    ~Impl();

    // Bullet pieces; Rebuild() replaces all but the configuration.
    btDefaultCollisionConfiguration config{physics_detail::LevelSizedPools()};
    std::unique_ptr<physics_detail::SteppingDispatcher> dispatcher;
    std::unique_ptr<physics_detail::IndexedPairCache> pairCache;  // the broadphase's
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<physics_detail::SamplingSolver> solver;
    std::unique_ptr<physics_detail::SteppingWorld> world;
    physics_detail::PairFilter filter;
    std::unique_ptr<btEmptyShape> emptyShape;  // bodies without solid colliders
    physics_detail::SharedShapes sharedShapes;  // before the records, which hold shares of it

    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::vector<uint32_t> freeBodies;
    // Live bodies in creation order: every loop that talks to Bullet uses it.
    // A destroyed body leaves a hole (null), closed by Order() or Flush(), so
    // that destroying many at once stays linear.
    std::vector<BodyRecord*> order;
    bool orderHoles = false;
    std::vector<BodyRecord*>& Order() {
        if (orderHoles) CompactOrder();
        return order;
    }
    void CompactOrder();
    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::vector<uint32_t> freeColliders;
    int liveBodies = 0;
    int liveColliders = 0;
    uint64_t nextKey = 1;
    bool rebuildPending = true;
    bool anyShapeDirty = false;

    uint32_t layerMasks[kLayerCount];
    bool queriesHitTriggers = true;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    float fixedDelta = 0.02f;
    SleepSettings sleep;
    uint64_t stepCount = 0;
    // Grows with every change of a shape, material, flag or filter, which the
    // narrow phase reads besides poses and manifolds: a pair memo taken
    // before it no longer holds.
    uint64_t edits = 0;
    // Whether the work above is skipped where it would change nothing (off: Bullet
    // does all of it, as a check that the results are the same).
    bool shortcuts = true;
    uint64_t shortcutsTaken = 0;  // pair passes, predictions and boxes not worked out again
    bool anyStill = true;  // a body asleep or kinematic in the last prediction pass
    physics_detail::PairMemos pairMemos;
    btManifoldArray manifoldScratch;
    physics_detail::PairMemo before;  // scratch: a pair as the pass found it

    std::vector<ContactEvent> contactEvents;
    std::vector<PhysicsWorld::MovedBody> movedBodies;
    std::vector<TriggerEvent> triggerEvents;
    std::vector<physics_detail::PairKey> touching;   // pairs in contact after the last step, sorted
    std::vector<physics_detail::PairSample> samples; // scratch
    std::vector<physics_detail::CompoundSample> compoundManifolds;  // scratch
    bool gathered = false;  // this step's collision pass ran (samples are being taken)
    int liveTriggers = 0;   // trigger colliders: their pairs are read after the collision pass
    std::vector<physics_detail::PairKey> nextTouching;

    // Lookup; logs and returns null for a stale or empty handle.
    BodyRecord* Body(BodyId id, const char* op) const;
    ColliderRecord* Collider(ColliderId id, const char* op) const;
    BodyRecord* FindBody(BodyId id) const;
    ColliderRecord* FindCollider(ColliderId id) const;

    void CreateBulletWorld();
    void DestroyBulletWorld();
    void Flush();                 // shapes, rebuild, trigger poses: before steps and queries
    void Rebuild();
    void RemoveObject(btCollisionObject* object, bool wakeOthers);
    void WakeTouching(const btCollisionObject* object);
    bool InWorld(const btCollisionObject* object) const { return object && object->getBroadphaseHandle(); }
    bool WantsOwnObject(const ColliderRecord& c) const { return c.trigger || !c.body; }
    bool OwnObjectShouldBeIn(const ColliderRecord& c) const;
    void UpdateOwnObject(ColliderRecord& c);    // create, flag and place it
    void RefreshBodyShape(BodyRecord& b);       // compound, frame, mass properties
    void ApplyMotion(BodyRecord& b);            // kinematic or dynamic, gravity, damping
    void RefreshPairs(btCollisionObject* object);  // after a filter-relevant change
    void RefreshInfo(ColliderRecord& c);
    void PlaceTriggers(BodyRecord& b);
    btTransform BodyToBullet(const BodyRecord& b, const Pose& pose) const;
    Pose BulletToBody(const BodyRecord& b, const btTransform& t) const;
    btTransform ColliderWorld(const ColliderRecord& c) const;  // of its Bullet shape
    void DetachFromBody(ColliderRecord& c);
    void MarkBodyShapeDirty(BodyRecord& b);

    void ResizeAfterStep(btRigidBody& rb);  // its broadphase box, where the step left it
    // The contact pass: samples of the pairs in manifolds with points.
    void StartSamples();
    void SampleManifold(const btPersistentManifold* m);  // from the solver, or from a scan
    void GatherSamples(bool triggersOnly);                // a scan of every manifold
    void CollectContacts();                               // after the step
    void AddSample(const ColliderRecord* c0, const ColliderRecord* c1, const physics_detail::CompoundSample& m,
                   bool touching);
    // Sets the user indices and whether the material callback is needed (not for default materials).
    void TagObject(btCollisionObject* object, ColliderRecord* single, bool customMaterial);
    void AddPoints(ContactEvent& e, const ColliderRecord* a, const ColliderRecord* b, const btPersistentManifold* m) const;
    ColliderRecord* ResolveCollider(const btCollisionObject* object, int childIndex) const;
    bool HitsTriggers(TriggerRule rule) const;
};

}  // namespace platform
