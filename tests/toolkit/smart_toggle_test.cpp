/*
 * Drives a toggle whose on or off state is derived from a set of bit flags, and checks the events
 * its listeners get. RunTable replays short scripts of flag changes against one toggle and
 * compares state and events after each step. The other tests cover what such a table can't show:
 * the debug text, a second Init, and calls made before the first one. Init has to come first,
 * since flag changes throw until then.
 */
#include <gtest/gtest.h>

#include <array>
#include <span>
#include <vector>

#include "toolkit/core/miscs/smart_toggle.h"

using platform::AssertionError;
using Orvane::Core::Miscs::SmartToggle;

namespace toggletest {
enum class Flags : int32_t { A = 1, B = 2, C = 4, D = 8, E = 16 };
constexpr Flags operator|(Flags a, Flags b) { return Flags(int32_t(a) | int32_t(b)); }
constexpr std::array<const char*, 5> kFlagNames{"A", "B", "C", "D", "E"};
// The argument's value is ignored: only its type picks the overload. Entry i names bit i, so index
// 4 is E = 16.
inline std::span<const char* const> FlagNames(Flags) { return kFlagNames; }
}  // namespace toggletest

using toggletest::Flags;

namespace {

using Listener = SmartToggle<Flags>::Listener;

struct Step {
    const char* action;  // "+A": AddFlags(A), "-C": RemoveFlags(C)
    bool enabled;
    std::vector<bool> events;  // raised by this step
};

void RunTable(Flags required, Flags unwanted, Flags sources, const std::vector<Step>& steps) {
    std::vector<bool> events;
    SmartToggle<Flags> toggle;
    toggle.Init(Listener::From([&](bool on) { events.push_back(on); }), required, unwanted, sources, Flags{});
    ASSERT_EQ(events.size(), 1u) << "Init tells the listener the initial state";
    EXPECT_EQ(events[0], toggle.IsEnabled());
    for (const Step& s : steps) {
        // Without this the first step would also count the event raised by Init.
        events.clear();
        // "+C" gives 'C' - 'A' = 2, and 1 << 2 = 4 is Flags::C, so the enum must keep its letters
        // in bit order.
        Flags flag = Flags(1 << (s.action[1] - 'A'));
        s.action[0] == '+' ? toggle.AddFlags(flag) : toggle.RemoveFlags(flag);
        EXPECT_EQ(toggle.IsEnabled(), s.enabled) << s.action;
        EXPECT_EQ(events, s.events) << s.action;
    }
}

TEST(SmartToggleTest, RequiredAndUnwantedFlags) {
    RunTable(Flags::A | Flags::B, Flags::C, Flags{},
             {{"+A", false, {}}, {"+B", true, {true}}, {"+C", false, {false}}, {"-C", true, {true}},
              {"+A", true, {}}, {"-A", false, {false}}});
}

// One source is enough: with D and E both set, removing D changes nothing, and only losing E as
// well turns the toggle off.
TEST(SmartToggleTest, EnablingSources) {
    RunTable(Flags{}, Flags{}, Flags::D | Flags::E,
             {{"+D", true, {true}}, {"+E", true, {}}, {"-D", true, {}}, {"-E", false, {false}}});
}

TEST(SmartToggleTest, ARepeatedFlagRaisesNothingButCatchesUpThePreviousState) {
    SmartToggle<Flags> toggle;
    toggle.Init(Listener{}, Flags::A, Flags{}, Flags{}, Flags{});
    toggle.AddFlags(Flags::A);
    EXPECT_EQ(toggle.GetDebugView(),
              "Current : True\nPrevious : False\n\nFlags :\n A : True\n B : False\n C : False\n D : False\n E : False\n");
    toggle.SetFlag(Flags::A, true);
    EXPECT_EQ(toggle.GetDebugView().substr(0, 32), "Current : True\nPrevious : True\n\n");
}

TEST(SmartToggleTest, InitCallsItsListenerEvenWhenOffAndReplacesEarlierListeners) {
    SmartToggle<Flags> toggle;
    std::vector<bool> early, late;
    toggle.Init(Listener::From([&](bool on) { early.push_back(on); }), Flags::A, Flags{}, Flags{}, Flags{});
    toggle.SubscribeToggleStateChange(Listener::From([&](bool on) { early.push_back(on); }));
    // Only a listener is passed, yet A is still required: late hears false here and true once A is
    // added.
    toggle.Init(Listener::From([&](bool on) { late.push_back(on); }));
    toggle.AddFlags(Flags::A);
    EXPECT_EQ(early, (std::vector<bool>{false}));
    EXPECT_EQ(late, (std::vector<bool>{false, true}));
}

TEST(SmartToggleTest, FlagChangesBeforeInitAreRefused) {
    SmartToggle<Flags> toggle;
    try {
        toggle.AddFlags(Flags::A);
        FAIL() << "expected an assertion error";
    } catch (const AssertionError& e) {
        EXPECT_STREQ(e.what(), "Smart toggle not init !");
        EXPECT_EQ(e.Kind(), platform::ErrorKind::Assertion);
    }
    EXPECT_THROW(toggle.RemoveFlags(1), AssertionError);
    EXPECT_THROW(toggle.SetFlag(Flags::B, true), AssertionError);
    toggle.Init(Listener{});
    EXPECT_TRUE(toggle.IsEnabled()) << "no flag had been taken in: nothing required, so on";
}

}  // namespace

namespace {

enum class Unnamed : int32_t { Power = 1, Jam = 2, Remote = 8 };

// Bit 2 is in none of the three masks, so the list skips it. Power alone leaves the toggle off
// because its source, Remote, is not set.
TEST(SmartToggleTest, WithoutFlagNamesTheDebugViewListsTheBitsInUseByNumber) {
    SmartToggle<Unnamed> toggle;
    toggle.Init(SmartToggle<Unnamed>::Listener{}, Unnamed::Power, Unnamed::Jam, Unnamed::Remote, Unnamed{});
    toggle.AddFlags(Unnamed::Power);
    EXPECT_EQ(toggle.GetDebugView(),
              "Current : False\nPrevious : False\n\nFlags :\n bit 0 : True\n bit 1 : False\n bit 3 : False\n");
}

}  // namespace
