// The two places where the toolkit meets other threads. These also run
// under the thread sanitizer (-DQUELLIX_SANITIZE=thread, ToolkitThreads*).
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "toolkit/core/miscs/smart_toggle.h"
#include "toolkit/core/pool/object_pool.h"

using namespace Orvane::Core;

namespace {

struct Item : IPoolableObject {
    void OnSentToPool() override {}
    void OnRemovedFromPool() override {}
};
struct Spawner : IPoolSpawner<Item> {
    std::shared_ptr<Item> Spawn() override { return std::make_shared<Item>(); }
};

// Four threads resize at once to sizes 8 + 0..4, so the pool never goes below its eight objects
// and no resize has cause to drop one.
TEST(ToolkitThreadsTest, ConcurrentResizesKeepThePooledObjects) {
    Spawner spawner;
    ObjectPool<Item> pool(8, 0);
    std::vector<std::shared_ptr<Item>> items;
    for (int i = 0; i < 8; ++i) items.push_back(pool.Allocate(spawner));
    // Released from last to first, so that object i ends up in slot i, as the final loop expects.
    for (int i = 7; i >= 0; --i) pool.Release(items[i]);

    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&pool, t] {
            for (int i = 0; i < 200; ++i) pool.Resize(8 + (t + i) % 5, true);
        });
    for (auto& th : threads) th.join();

    EXPECT_GE(pool.Length(), 8);
    EXPECT_LE(pool.Length(), 12);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(pool.SlotAt(i), items[i].get()) << "slot " << i;
}

enum class Gate : int32_t { Power = 1, Switch = 2 };

TEST(ToolkitThreadsTest, ListenersComeAndGoFromOtherThreadsWhileTheToggleFlips) {
    using Toggle = Miscs::SmartToggle<Gate>;
    Toggle toggle;
    std::atomic<int> heard{0};
    // Power is required and set from the start, so flipping Switch alone turns the toggle on and
    // off.
    toggle.Init(Toggle::Listener{}, Gate::Power, Gate{}, Gate::Switch, Gate::Power);

    constexpr int kThreads = 4, kPerThread = 50;
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            std::vector<Toggle::Listener> mine;
            // Each thread adds 100 listeners and then removes those at even indices, which leaves
            // 50 per thread and 200 in all.
            for (int i = 0; i < kPerThread * 2; ++i) {
                mine.push_back(Toggle::Listener::From([&heard](bool) { ++heard; }));
                toggle.SubscribeToggleStateChange(mine.back());
            }
            for (int i = 0; i < kPerThread; ++i) toggle.UnsubscribeToggleStateChange(mine[i * 2]);
        });
    // The only thread that changes flags, so no other flip comes between its read of the state and
    // its write.
    std::thread flipper([&] {
        while (!stop) toggle.SetFlag(Gate::Switch, !toggle.IsEnabled());
    });
    // The subscribers are joined before stop is set, so the flips go on for as long as they work.
    for (auto& th : threads) th.join();
    stop = true;
    flipper.join();

    EXPECT_EQ(toggle.ToggleStateChangeListenerCount(), size_t(kThreads * kPerThread)) << "no subscription lost";
    // With every thread joined, one more flip must reach each of the 200 remaining listeners
    // exactly once.
    heard = 0;
    toggle.SetFlag(Gate::Switch, !toggle.IsEnabled());
    EXPECT_EQ(heard, kThreads * kPerThread);
}

TEST(ToolkitThreadsTest, ConnectionsEndOnOtherThreadsWhileTheToggleFlips) {
    using Toggle = Miscs::SmartToggle<Gate>;
    Toggle toggle;
    toggle.Init(Toggle::Listener{}, Gate::Power, Gate{}, Gate::Switch, Gate::Power);
    std::atomic<bool> stop{false};
    std::thread flipper([&] {
        while (!stop) toggle.SetFlag(Gate::Switch, !toggle.IsEnabled());
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 100; ++i) {
                // c goes out of scope at the end of each pass, and its destruction removes the
                // listener while the other thread may be raising events.
                Connection c = toggle.ConnectToggleStateChange(Toggle::Listener::From([](bool) {}));
            }
        });
    for (auto& th : threads) th.join();
    stop = true;
    flipper.join();
    EXPECT_EQ(toggle.ToggleStateChangeListenerCount(), 0u) << "every connection took its listener away";
}

}  // namespace
