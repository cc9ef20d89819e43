/*
 * Sends events through typed keys and through plain strings and checks which listeners run. A key
 * joins an event name to a payload type, so the typed and the string calls meet on the same name,
 * and the type decides whether a typed listener accepts the payload. Listeners are lambdas or
 * component methods bound to an object. A payload that does not fit shows up in the platform log,
 * which the tests search.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "tests/support/engine_fixture.h"
#include "toolkit/core/events/event_handler.h"

using namespace Orvane::Core;

namespace {

constexpr EventKey<std::string> kName{"event_key_test.name"};
constexpr EventKey<int> kScore{"event_key_test.score"};

class EventKeyTest : public test::EngineTest {};

struct ScoreBoard : platform::Component {
    std::vector<int> scores;
    void OnScore(const int& s) { scores.push_back(s); }
};

TEST_F(EventKeyTest, TypedTriggersReachTypedListenersAndALiteralArrivesAsAString) {
    std::vector<std::string> names;
    // Declared after names, so it is destroyed first, while the vector that the lambda captures
    // still exists.
    Connection c = EventHandler::Connect(kName, EventKey<std::string>::Listener::From([&](const std::string& n) {
        names.push_back(n);
    }));
    // The key's type turns the char array into a std::string before it is sent. Through the string
    // path a literal stays a const char* and a string listener cannot read it.
    EXPECT_TRUE(EventHandler::TriggerEvent(kName, "level_02"));
    EXPECT_TRUE(EventHandler::TriggerEvent(kName, std::string("level_03")));
    EXPECT_EQ(names, (std::vector<std::string>{"level_02", "level_03"}));

    // The same key through the string path, as older code sends it.
    EventHandler::TriggerEvent(kName.Name(), std::string("level_04"));
    EXPECT_EQ(names.back(), "level_04");
    EXPECT_FALSE(platform::Log::Contains("payload"));
}

TEST_F(EventKeyTest, TypedMembersAreRemovedByEqualityAndSkippedOnceDestroyed) {
    auto* go = platform::GameObject::Create("board");
    auto* board = go->AddComponent<ScoreBoard>();
    auto listener = EventKey<int>::Listener::Bind<&ScoreBoard::OnScore>(board);
    EventHandler::AddEventListener(kScore, listener);
    EventHandler::TriggerEvent(kScore, 3);
    // Built afresh instead of reusing listener, so the removal has to match by target and method.
    EventHandler::RemoveEventListener(kScore, EventKey<int>::Listener::Bind<&ScoreBoard::OnScore>(board));
    EXPECT_FALSE(EventHandler::TriggerEvent(kScore, 4)) << "an equal delegate removed it";
    EXPECT_EQ(board->scores, (std::vector<int>{3}));

    // Registered again, so that the false result below comes from the destroyed target and not
    // from an empty listener list.
    EventHandler::AddEventListener(kScore, listener);
    platform::Destroy(go);
    platform::World::FlushDestroys();
    EXPECT_FALSE(EventHandler::TriggerEvent(kScore, 5)) << "a destroyed target is skipped";
}

TEST_F(EventKeyTest, APayloadOfAnotherTypeIsLoggedNotDroppedSilently) {
    const std::string key = "event_key_test.untyped";
    // It starts as null, so a null at the end proves nothing alone; called shows that the listener
    // did run.
    const std::string* seen = nullptr;
    bool called = false;
    EventHandler::AddEventListener(key, EventHandler::Callback::From([&](EventMessage* m) {
        called = true;
        seen = m->Data<std::string>();
    }));
    EventHandler::TriggerEvent(key, "a literal");  // a const char*, not a std::string
    EXPECT_TRUE(called);
    EXPECT_EQ(seen, nullptr);
    EXPECT_TRUE(platform::Log::Contains("Event '" + key + "': the payload is char const*, not std::string"))
        << "the log names the key and both types";
    EXPECT_TRUE(platform::Log::Contains("string literal"));

    // A typed listener handed the wrong type from the string path is not called.
    platform::Log::Clear();
    int calls = 0;
    Connection c = EventHandler::Connect(kScore, EventKey<int>::Listener::From([&](const int&) { ++calls; }));
    // 2.5 travels as a double and is not converted to int, so the listener stays uncalled; the
    // next trigger, with no payload, ends the same way.
    EventHandler::TriggerEvent(kScore.Name(), 2.5);
    EventHandler::TriggerEvent(kScore.Name());
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(platform::Log::Contains("the payload is double, not int"));
    EXPECT_TRUE(platform::Log::Contains("came with no payload; its typed listener expects int"));
}

}  // namespace
