/*
 * Checks that a Connection owns one subscription: it ends with the object, follows a move, and
 * stays behind after Release. The event bus and SmartToggle are both tried, by counting calls and
 * by asking the source whether anyone still listens. The last test turns the order round and lets
 * the toggle die before the connection.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/engine_fixture.h"
#include "toolkit/core/events/event_handler.h"
#include "toolkit/core/miscs/smart_toggle.h"

using namespace Orvane::Core;
using Callback = EventHandler::Callback;

namespace {

// Power and Jam are separate bits, so they can be combined as flags; Gate{} is 0 and sets neither.
enum class Gate : int32_t { Power = 1, Jam = 2 };

// Each test gets its own bus key, so a listener left behind by one, such as the released one
// below, is not triggered by another.
std::string Key() { return std::string("connection.") + ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

class ConnectionTest : public test::EngineTest {};

TEST_F(ConnectionTest, ALambdaOnTheBusLeavesWithItsConnection) {
    int heard = 0;
    {
        Connection c = EventHandler::Connect(Key(), Callback::From([&](EventMessage*) { ++heard; }));
        EXPECT_TRUE(c.IsConnected());
        EXPECT_TRUE(EventHandler::TriggerEvent(Key()));
    }
    EXPECT_FALSE(EventHandler::TriggerEvent(Key())) << "the connection ended: nobody listens";
    EXPECT_EQ(heard, 1);

    Connection moved;
    {
        Connection c = EventHandler::Connect(Key(), Callback::From([&](EventMessage*) { ++heard; }));
        // The emptied c is destroyed at the end of this block, which must not end the subscription
        // now held by moved.
        moved = std::move(c);
    }
    EXPECT_TRUE(EventHandler::TriggerEvent(Key())) << "moving kept the one subscription";
    moved.Disconnect();
    // The second call finds nothing left to end and must do nothing.
    moved.Disconnect();
    EXPECT_FALSE(EventHandler::TriggerEvent(Key()));

    Connection kept = EventHandler::Connect(Key(), Callback::From([&](EventMessage*) { ++heard; }));
    kept.Release();
    EXPECT_TRUE(EventHandler::TriggerEvent(Key())) << "released: the listener stays";
}

TEST_F(ConnectionTest, EndingAConnectionRemovesOnlyItsOwnListener) {
    std::vector<std::string> calls;
    Callback a = Callback::From([&](EventMessage*) { calls.push_back("A"); });
    EventHandler::AddEventListener(Key(), a);
    {
        Connection second = EventHandler::Connect(Key(), a);  // the same delegate again
        Connection b = EventHandler::Connect(Key(), Callback::From([&](EventMessage*) { calls.push_back("B"); }));
        EventHandler::TriggerEvent(Key());
    }
    EventHandler::TriggerEvent(Key());
    // The first trigger gives A, A, B and the second only A: the connections took away B and one
    // A, though both A entries hold equal delegates.
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "A", "B", "A"}));
    EventHandler::RemoveEventListener(Key(), a);
    EXPECT_FALSE(EventHandler::TriggerEvent(Key())) << "removal by equality still works";
}

TEST_F(ConnectionTest, SmartToggleListenersLeaveWithTheirConnectionAndOutlivingTheToggleIsSafe) {
    using Toggle = Miscs::SmartToggle<Gate>;
    std::vector<bool> heard;
    Connection outliving;
    {
        Toggle toggle;
        toggle.Init(Toggle::Listener{}, Gate::Power, Gate::Jam, Gate{}, Gate{});
        {
            Connection c = toggle.ConnectToggleStateChange(Toggle::Listener::From([&](bool on) { heard.push_back(on); }));
            toggle.AddFlags(Gate::Power);
            EXPECT_EQ(toggle.ToggleStateChangeListenerCount(), 1u);
        }
        EXPECT_EQ(toggle.ToggleStateChangeListenerCount(), 0u);
        // The connection has ended, so this change back to off must not be recorded; heard stays
        // at the single true.
        toggle.RemoveFlags(Gate::Power);
        // outliving is declared outside the toggle's block, so the toggle is destroyed first while
        // this connection still refers to it.
        outliving = toggle.ConnectToggleStateChange(Toggle::Listener::From([&](bool on) { heard.push_back(on); }));
    }
    EXPECT_FALSE(outliving.IsConnected()) << "its toggle is gone";
    outliving.Disconnect();  // touches nothing freed (the sanitizer build checks)
    EXPECT_EQ(heard, (std::vector<bool>{true}));
}

}  // namespace
