/*
 * Binds one method to a shared object and to a plain local, then checks calls, equality and what
 * is left once the shared object is gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

#include "toolkit/core/miscs/smart_toggle.h"
#include "toolkit/core/miscs/time_cooldown.h"
#include "toolkit/core/safe_delegate.h"

using namespace Orvane::Core;

namespace {

struct Stats {
    int added = 0;
    void Add(int n) { added += n; }
};

TEST(SafeDelegateTest, BindWatchesAWeakPtrAndTakesAPlainObjectOnlyWhenVouchedFor) {
    auto stats = std::make_shared<Stats>();
    auto watched = SafeDelegate<int>::Bind<&Stats::Add>(std::weak_ptr<Stats>(stats));
    auto shared = SafeDelegate<int>::Bind<&Stats::Add>(stats);
    watched(2);
    shared(3);
    EXPECT_EQ(stats->added, 5);
    EXPECT_TRUE(watched == shared) << "same target and method";

    Stats forever;
    // A plain pointer cannot be watched, so the extra argument is the caller's promise that the
    // object lives long enough.
    auto vouched = SafeDelegate<int>::Bind<&Stats::Add>(&forever, OutlivesBus);
    vouched(4);
    EXPECT_EQ(forever.added, 4);

    // This frees the Stats: neither delegate holds a share in it, not even the one bound from the
    // shared_ptr.
    stats.reset();
    EXPECT_FALSE(watched.IsAlive());
    watched(1);  // calls nothing freed
}

TEST(SafeDelegateTest, TheHelpersShareOneNamespaceUnderBothSpellings) {
    static_assert(std::is_same_v<Orvane::Core::Miscs::TimeCooldown, Orvane::Miscs::TimeCooldown>);
    static_assert(std::is_same_v<Orvane::Core::Miscs::SmartToggle<std::byte>, Orvane::Miscs::SmartToggle<std::byte>>);
    Orvane::Core::Miscs::TimeCooldown cooldown(1);
    EXPECT_TRUE(cooldown.IsReady());
}

}  // namespace
