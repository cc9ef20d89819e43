/*
 * Drives the process-wide event bus from outside: listeners are added under a string key, a
 * trigger calls them, and the order, return value and leftover state are checked. The fixture's
 * recorders append to `calls`, so one vector shows who ran, in what order and with which text.
 * Keys carry the running test's name, which keeps listeners left on the bus from answering another
 * test. The payload tests also watch the message pool.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "tests/support/engine_fixture.h"
#include "toolkit/core/events/event_handler.h"

using namespace Orvane::Core;
using Callback = EventHandler::Callback;

namespace {

// Each test uses its own keys: the bus lives for the process.
class EventBusTest : public test::EngineTest {
protected:
    std::vector<std::string> calls;
    // Key("k") gives a different bus entry in each test. It needs a running test, since
    // current_test_info() is null outside one.
    std::string Key(const std::string& name) {
        return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "." + name;
    }
    // A null message records the bare name "A", a string payload "A(hello)", a payload of another
    // type "A(?)". The callback captures the fixture's `this` while the bus outlives the fixture,
    // so its key must not be triggered once the test is over.
    Callback Recorder(const std::string& name) {
        return Callback::From([this, name](EventMessage* m) {
            const std::string* text = m ? m->Data<std::string>() : nullptr;
            calls.push_back(name + (m ? "(" + (text ? *text : std::string("?")) + ")" : ""));
        });
    }
};

struct Listener : platform::Component {
    int heard = 0;
    void OnEvent(EventMessage*) { ++heard; }
};

TEST_F(EventBusTest, ListenersRunInOrderAndTriggerSaysWhetherAnyoneListened) {
    const std::string key = Key("k");
    EXPECT_FALSE(EventHandler::TriggerEvent(Key("never")));
    Callback a = Recorder("A"), b = Recorder("B"), c = Recorder("C");
    EventHandler::AddEventListener(key, a);
    EventHandler::AddEventListener(key, b);
    EventHandler::AddEventListener(key, c);
    EventHandler::AddEventListener(key, a);
    EXPECT_TRUE(EventHandler::TriggerEvent(key));
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "C", "A"})) << "added twice, called twice";

    calls.clear();
    // The list is A B C A here. This leaves A B C, and the `false` in the next call turns
    // SetEventListener into a removal of B, leaving A C.
    EventHandler::RemoveEventListener(key, a);
    EventHandler::SetEventListener(key, b, false);
    EventHandler::TriggerEvent(key);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "C"})) << "the last occurrence goes";

    EventHandler::RemoveEventListener(key, a);
    EventHandler::RemoveEventListener(key, c);
    EXPECT_FALSE(EventHandler::TriggerEvent(key)) << "the only listeners removed";
    EXPECT_TRUE(EventHandler::HasKey(key)) << "the key stays";

    EventHandler::RemoveEventListener(Key("unknown"), a);
    EXPECT_FALSE(EventHandler::HasKey(Key("unknown"))) << "removing creates no entry";
    EventHandler::AddEventListener(key, Callback{});
    EXPECT_EQ(EventHandler::ListenerCount(key), 0u) << "adding nothing";
}

TEST_F(EventBusTest, ListsOfCallbacksAreAddedInOrderAndRemovedAsTheLastContiguousRun) {
    const std::string key = Key("k");
    Callback a = Recorder("A"), b = Recorder("B"), c = Recorder("C");
    EventHandler::AddEventListener(key, {a, b});
    EventHandler::AddEventListener(key, c);
    EventHandler::AddEventListener(key, {a, b});
    // A B C A B loses its final A B. Removing the first match instead would leave C A B.
    EventHandler::RemoveEventListener(key, {a, b});
    EventHandler::RemoveEventListener(key, {b, a});  // not a run: nothing happens
    EventHandler::TriggerEvent(key);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(EventBusTest, PayloadsShareOneMessageThatReturnsToThePool) {
    const std::string key = Key("k");
    std::vector<EventMessage*> seen;
    EventHandler::AddEventListener(key, Callback::From([&](EventMessage* m) { seen.push_back(m); }));
    EventHandler::AddEventListener(key, Recorder("A"));
    EventHandler::AddEventListener(key, Callback::From([&](EventMessage* m) { seen.push_back(m); }));

    // The pool is shared by the process, so the count is compared with its value before the
    // trigger, not with zero.
    const int before = EventMessage::Pool().Allocated();
    EventHandler::TriggerEvent(key, std::string("hello"));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[0], nullptr);
    EXPECT_EQ(seen[0], seen[1]) << "one message for every listener";
    EXPECT_EQ(calls, (std::vector<std::string>{"A(hello)"}));
    EXPECT_EQ(EventMessage::Pool().Allocated(), before) << "back in the pool";
    EXPECT_FALSE(seen[0]->_data.has_value()) << "and emptied";
    EXPECT_NE(EventHandler::InstanceNull(), true) << "the spawner exists now";

    seen.clear();
    calls.clear();
    // Two triggers times two pointer-saving listeners give the four nulls expected below.
    EventHandler::TriggerEvent(key);
    EventHandler::TriggerEvent(key, nullptr);
    EXPECT_EQ(seen, (std::vector<EventMessage*>(4, nullptr))) << "no payload, or null: a null message";
    EXPECT_EQ(EventMessage::Pool().Allocated(), before);
}

TEST_F(EventBusTest, ChangesDuringDispatchWaitForTheNextTriggerAndNestedTriggersFinishFirst) {
    const std::string key = Key("k"), inner = Key("inner");
    Callback late = Recorder("late");
    Callback b = Recorder("B");
    EventHandler::AddEventListener(inner, Recorder("inner"));
    EventHandler::AddEventListener(key, Callback::From([&](EventMessage*) {
        calls.push_back("A");
        // B is still called in this dispatch and `late` is not. The trigger on `inner` completes
        // before control returns here, which puts "inner" ahead of B.
        EventHandler::RemoveEventListener(key, b);
        EventHandler::AddEventListener(key, late);
        EventHandler::TriggerEvent(inner);
    }));
    EventHandler::AddEventListener(key, b);
    EventHandler::TriggerEvent(key);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "inner", "B"})) << "the running dispatch keeps its list";
}

TEST_F(EventBusTest, AThrowingListenerStopsTheDispatchAndTheMessageStillReturns) {
    const std::string key = Key("k");
    EventHandler::AddEventListener(key, Recorder("A"));
    EventHandler::AddEventListener(key, Callback::From([](EventMessage*) { throw std::runtime_error("B failed"); }));
    EventHandler::AddEventListener(key, Recorder("C"));
    const int before = EventMessage::Pool().Allocated();
    // The exception leaves TriggerEvent and reaches the caller: A has run, C never does. The
    // message must go back even so, or each failing trigger would cost the pool one.
    EXPECT_THROW(EventHandler::TriggerEvent(key, std::string("x")), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"A(x)"}));
    EXPECT_EQ(EventMessage::Pool().Allocated(), before);
}

TEST_F(EventBusTest, AListenerWhoseOwnerIsDestroyedIsSkippedAndDropped) {
    const std::string key = Key("k");
    EmptyScene("bus_scene");
    auto* listener = platform::GameObject::Create("Listener")->AddComponent<Listener>();
    EventHandler::AddEventListener(key, Callback::Bind<&Listener::OnEvent>(listener));
    EventHandler::TriggerEvent(key);
    EXPECT_EQ(listener->heard, 1);

    // Destroyed at once, not at the end of a frame, since the next trigger follows without a frame
    // in between. `listener` must not be used from here on, so `heard` is read before.
    platform::DestroyImmediate(&listener->GetGameObject());
    EXPECT_FALSE(EventHandler::TriggerEvent(key)) << "nobody is left to call";
    EXPECT_EQ(EventHandler::ListenerCount(key), 0u) << "the dead listener is dropped";
}

}  // namespace
