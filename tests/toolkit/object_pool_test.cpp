/*
 * Drives object pools through a spawner that counts what it makes and items that write the pool's
 * callbacks into a journal. A test allocates and releases, then checks three things: the slot
 * counts, the identity of the object handed out and the order of the callbacks. Most pools are
 * local to their test, but the two tests of poolable types go through the type's own static pool,
 * which outlives a test, so they reset it first. The scene-object half needs the engine fixture
 * because its coins are components on real game objects that can be destroyed while pooled.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "tests/support/engine_fixture.h"
#include "toolkit/core/pool/object_pool.h"
#include "toolkit/core/pool/poolable_object.h"
#include "toolkit/core/pool/poolable_scene_object.h"

using namespace Orvane::Core;

namespace {

// Records the pool's calls into a shared journal.
struct Item : PoolableObject<Item> {
    // Points into the spawner that made the item, so that spawner must outlive any pool call that
    // can still reach the item. Null keeps both callbacks silent.
    std::vector<std::string>* journal = nullptr;
    int id = 0;
    void OnSentToPool() override {
        if (journal) journal->push_back("sent " + std::to_string(id));
    }
    void OnRemovedFromPool() override {
        if (journal) journal->push_back("removed " + std::to_string(id));
    }
};

struct ItemSpawner : IPoolSpawner<Item> {
    std::vector<std::string> journal;
    int spawned = 0;
    std::shared_ptr<Item> Spawn() override {
        auto item = std::make_shared<Item>();
        item->journal = &journal;
        // Ids start at 1 and follow the order of spawning, so "sent 1" in the journal is the first
        // object made, and the same counter shows whether an allocation made a new one.
        item->id = ++spawned;
        return item;
    }
};

// In the expectations below, allocated plus available equals length, as in {10, 6, 4}: a slot
// counts as available whether it holds a pooled object or is empty.
struct Counts {
    int length, allocated, available;
};
void ExpectCounts(const ObjectPool<Item>& pool, Counts c, const std::string& when) {
    EXPECT_EQ(pool.Length(), c.length) << when;
    EXPECT_EQ(pool.Allocated(), c.allocated) << when;
    EXPECT_EQ(pool.Available(), c.available) << when;
}

TEST(ObjectPoolTest, GrowsByTheGrowSizeOnlyWhenEverySlotIsOutAndKeepsTheSlots) {
    ItemSpawner spawner;
    ObjectPool<Item> pool(5, 5);
    std::vector<std::shared_ptr<Item>> out;
    for (int i = 0; i < 5; ++i) out.push_back(pool.Allocate(spawner));
    EXPECT_EQ(spawner.spawned, 5);
    ExpectCounts(pool, {5, 5, 0}, "five out of five");

    // Releasing out[4] and then out[3] leaves out[3] as the newest, so the next two allocations
    // return out[3] and out[4] in that order.
    pool.Release(out[4]);
    pool.Release(out[3]);
    EXPECT_EQ(pool.Allocate(spawner), out[3]);
    out.push_back(pool.Allocate(spawner));
    EXPECT_EQ(out.back(), out[4]) << "the pooled object, not a new one";
    // Drops the second pointer to out[4], so the vector again lists the five distinct objects that
    // are out.
    out.pop_back();

    // All five slots are out again, so this call adds the grow size: 5 + 5 = 10 slots, 6 out and 4
    // available, with one new spawn.
    out.push_back(pool.Allocate(spawner));
    EXPECT_EQ(spawner.spawned, 6);
    ExpectCounts(pool, {10, 6, 4}, "the sixth grows to ten");

    // With growth 0 the third allocation still returns a spawned object, but no slot backs it, so
    // the counts stay at two.
    ObjectPool<Item> fixedPool(2, 0);
    auto a = fixedPool.Allocate(spawner), b = fixedPool.Allocate(spawner), c = fixedPool.Allocate(spawner);
    EXPECT_EQ(fixedPool.Length(), 2) << "grow size 0 never grows";
    EXPECT_EQ(fixedPool.Allocated(), 2) << "the extra object is not counted";
    EXPECT_NE(c, nullptr);
    ObjectPool<Item> defaultGrowth(1);
    EXPECT_EQ(defaultGrowth.GrowSize(), 20);
}

TEST(ObjectPoolTest, ReleasedObjectsComeBackLastInFirstOutWithTheirCallbacks) {
    ItemSpawner spawner;
    ObjectPool<Item> pool(5, 5);
    // Declarators are initialised from left to right, so a, b and c carry the ids 1, 2 and 3 that
    // the journal shows.
    auto a = pool.Allocate(spawner), b = pool.Allocate(spawner), c = pool.Allocate(spawner);
    pool.Release(a);
    pool.Release(b);
    pool.Release(c);
    EXPECT_EQ(pool.Allocate(spawner), c);
    EXPECT_EQ(pool.Allocate(spawner), b);
    EXPECT_EQ(pool.Allocate(spawner), a);
    // The first three allocations leave no "removed" entry: that callback belongs to objects
    // coming back out of the pool, not to newly spawned ones.
    EXPECT_EQ(spawner.journal, (std::vector<std::string>{"sent 1", "sent 2", "sent 3", "removed 3", "removed 2",
                                                         "removed 1"}));
    EXPECT_EQ(spawner.spawned, 3) << "no new object while pooled ones remain";
}

TEST(ObjectPoolTest, ReleasesThatStoreNothing) {
    ItemSpawner spawner;
    ObjectPool<Item> fresh(5, 5);
    auto stranger = spawner.Spawn();
    // The pool has nothing out, so it has no slot to take the object back into; storing it would
    // push Allocated below zero.
    fresh.Release(stranger);
    ExpectCounts(fresh, {5, 0, 5}, "release on a fresh pool");
    EXPECT_TRUE(spawner.journal.empty()) << "no OnSentToPool either";

    ObjectPool<Item> pool(5, 5);
    auto a = pool.Allocate(spawner), b = pool.Allocate(spawner);
    pool.Release(a);
    // The first release took Allocated from 2 to 1. Accepting the second would lower it to 0 and
    // put the same pointer in two slots.
    pool.Release(a);
    ExpectCounts(pool, {5, 1, 4}, "a second release of the same object is ignored");
    pool.Release(nullptr);
    ExpectCounts(pool, {5, 1, 4}, "null is ignored");
    // Only one pooled object exists, so the first call returns it and the second has to spawn.
    auto first = pool.Allocate(spawner), second = pool.Allocate(spawner);
    EXPECT_EQ(first, a);
    EXPECT_NE(second, a) << "never handed out twice";
}

TEST(ObjectPoolTest, ResetResizeAndRemoveStayInsideTheSlots) {
    ItemSpawner spawner;
    ObjectPool<Item> pool(10, 5);
    std::vector<std::shared_ptr<Item>> out;
    for (int i = 0; i < 4; ++i) out.push_back(pool.Allocate(spawner));
    pool.Release(out[3]);
    pool.Release(out[2]);  // slots 2 and 3 hold pooled objects
    ExpectCounts(pool, {10, 2, 8}, "two out, two pooled");

    // Slot 3, with out[3] in it, is cut off. Two objects remain out and slot 2 still holds out[2],
    // the one available.
    pool.Resize(3, true);
    ExpectCounts(pool, {3, 2, 1}, "Resize(3, true) keeps the first three slots");
    EXPECT_EQ(pool.SlotAt(2), out[2].get());

    // One slot cannot account for two objects out, so Allocated is clamped from 2 to 1 and the
    // pooled out[2] is dropped.
    pool.Resize(1, true);
    ExpectCounts(pool, {1, 1, 0}, "below Allocated: every slot counts as out");
    pool.Release(out[0]);
    EXPECT_EQ(pool.Allocate(spawner), out[0]);
    // The single slot is out again, so the pool grows by 5 from length 1: 6 slots, 2 out, 4
    // available.
    auto grown = pool.Allocate(spawner);
    ExpectCounts(pool, {6, 2, 4}, "grows from the clamped boundary");

    // Objects still out are forgotten as well: Allocated goes from 2 to 0 although nobody released
    // them.
    pool.Reset();
    ExpectCounts(pool, {6, 0, 6}, "Reset keeps the length");
    for (int i = 0; i < 6; ++i) EXPECT_EQ(pool.SlotAt(i), nullptr) << "slot " << i;
}

TEST(ObjectPoolTest, RemoveFromPoolNeverHandsTheInstanceOutAgain) {
    ItemSpawner spawner;
    ObjectPool<Item> pool(3, 0);
    auto a = pool.Allocate(spawner), b = pool.Allocate(spawner), c = pool.Allocate(spawner);
    // The instance is out, so no slot holds it, and the counts must not move.
    pool.RemoveFromPool(b.get());
    ExpectCounts(pool, {3, 3, 0}, "every slot out: nothing to remove");

    pool.Release(c);
    pool.Release(b);
    pool.Release(a);  // stack: a, b, c
    // Takes the middle one of three pooled objects. Allocated stays 0 and the length 3, so the
    // third allocation below meets an empty slot and spawns object number 4.
    pool.RemoveFromPool(b.get());
    ExpectCounts(pool, {3, 0, 3}, "the slot stays, now empty");
    EXPECT_EQ(pool.Allocate(spawner), a);
    EXPECT_EQ(pool.Allocate(spawner), c) << "the others keep their order";
    auto fresh = pool.Allocate(spawner);
    EXPECT_NE(fresh, b);
    EXPECT_EQ(spawner.spawned, 4);
    // No check follows; a null argument only has to be accepted.
    pool.RemoveFromPool(nullptr);
}

TEST(ObjectPoolTest, PlainPoolableTypesShareOnePoolOfFiveGrowingByFive) {
    ItemSpawner spawner;
    // Reset keeps the length, so the expected 5 holds only as long as nothing earlier in the
    // process has made this shared pool grow.
    Item::Pool().Reset();
    EXPECT_EQ(Item::Pool().Length(), 5);
    EXPECT_EQ(Item::Pool().GrowSize(), 5);
    auto item = Item::GetFromPool(spawner);
    Item::SendToPool(item);
    EXPECT_EQ(Item::GetFromPool(spawner), item);
}

struct Coin : PoolableSceneObject<Coin> {
    // Goes up only when a coin comes back out of the pool; the first handout of a new coin leaves
    // it at 0.
    int reuses = 0;
    void OnRemovedFromPool() override { ++reuses; }
};
struct CoinSpawner : IPoolSpawner<Coin> {
    int spawned = 0;
    platform::Ref<Coin> Spawn() override {
        ++spawned;
        return platform::GameObject::Create("Coin")->AddComponent<Coin>();
    }
};

class PoolableSceneObjectTest : public test::EngineTest {};

TEST_F(PoolableSceneObjectTest, TakingOutActivatesSendingBackDeactivatesAndDestroyedOnesAreSkipped) {
    EmptyScene("pool_scene");
    Coin::Pool().Reset();
    CoinSpawner spawner;
    Coin* a = Coin::GetFromPool(spawner);
    Coin* b = Coin::GetFromPool(spawner);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->GetGameObject().ActiveSelf());

    // b goes in first, so a lies on top and is the next one the pool would hand out.
    Coin::SendToPool(b);
    Coin::SendToPool(a);
    EXPECT_FALSE(a->GetGameObject().ActiveSelf());
    EXPECT_FALSE(b->GetGameObject().ActiveSelf());

    // Destroys the coin while the pool still refers to it. From here on a must not be
    // dereferenced.
    platform::DestroyImmediate(&a->GetGameObject());
    Coin* next = Coin::GetFromPool(spawner);
    // Two coins were spawned before; the dead one on top is replaced by a third instead of being
    // returned, and b below it is still there for the next call.
    EXPECT_EQ(spawner.spawned, 3) << "the destroyed coin's slot reads as empty";
    EXPECT_NE(next, nullptr);
    Coin* reused = Coin::GetFromPool(spawner);
    EXPECT_EQ(reused, b);
    EXPECT_TRUE(b->GetGameObject().ActiveSelf());
    EXPECT_EQ(b->reuses, 1);
}

}  // namespace
