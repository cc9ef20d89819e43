/*
 * Checks how an exception that escapes a component's Update turns into a log entry. Each case
 * gives a Thrower a function that raises one error, runs a frame so that the engine catches it,
 * and compares the entry's level, kind, kind name and texts. The second test catches an error
 * itself and reads its kind through the base class, with no log entry made.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/errors.h"
#include "tests/support/engine_fixture.h"

using namespace platform;

namespace {

struct Thrower : Component {
    // Has to be set before the first frame, since calling an empty std::function throws an error
    // of its own.
    std::function<void()> raise;
    void Update() override { raise(); }
};

class ErrorsTest : public test::EngineTest {};

}  // namespace

TEST_F(ErrorsTest, AnEscapedErrorIsLoggedWithItsKindAndMessage) {
    struct Case {
        std::function<void()> raise;
        ErrorKind kind;
        const char* name;
        const char* message;
    };
    // Engine errors carry their own kind. Of the standard ones, std::out_of_range maps to
    // ArgumentOutOfRange and a plain runtime_error falls back to Other, whose name is "Error".
    const Case cases[] = {
        {[] { throw NotImplementedError("Please make sure it is implemented."); }, ErrorKind::NotImplemented,
         "NotImplementedError", "Please make sure it is implemented."},
        {[] { throw AssertionError("Smart toggle not init !"); }, ErrorKind::Assertion, "AssertionError",
         "Smart toggle not init !"},
        {[] { throw ArgumentOutOfRangeError("index"); }, ErrorKind::ArgumentOutOfRange, "ArgumentOutOfRangeError",
         "index"},
        {[] { Ref<GameObject>().Get(); }, ErrorKind::MissingReference, "MissingReferenceError",
         "The object of type referenced here has been destroyed or was never set"},
        {[] { throw std::out_of_range("vector"); }, ErrorKind::ArgumentOutOfRange, "ArgumentOutOfRangeError", "vector"},
        {[] { throw std::runtime_error("plain"); }, ErrorKind::Other, "Error", "plain"},
    };
    EmptyScene();
    for (const Case& c : cases) {
        Log::Clear();
        auto* thrower = GameObject::Create("Thrower")->AddComponent<Thrower>();
        thrower->raise = c.raise;
        Frames(1);
        // The queued thrower gets no further Update, so the next case still finds a single entry.
        Destroy(&thrower->GetGameObject());
        ASSERT_EQ(Log::Entries().size(), 1u) << c.name;
        const LogEntry& e = Log::Entries()[0];
        EXPECT_EQ(e.level, LogLevel::Exception);
        EXPECT_EQ(e.errorKind, c.kind) << c.name;
        EXPECT_STREQ(ErrorKindName(e.errorKind), c.name);
        EXPECT_EQ(e.errorMessage, c.message);
        // The message names the call and the component type in front; errorMessage holds the bare
        // text.
        EXPECT_EQ(e.message, std::string("Update of Thrower: ") + c.message);
    }
    // Carries out the Destroy queued by the last case.
    Frames(1);
}

TEST_F(ErrorsTest, KindsAreCaughtAsTheirBaseAndAsStandardErrors) {
    try {
        throw AssertionError("boom");
    } catch (const std::runtime_error& e) {
        // The kind is found from the object itself, although the reference is to the base type.
        EXPECT_EQ(ErrorKindOf(e), ErrorKind::Assertion);
        EXPECT_STREQ(e.what(), "boom");
    }
    EXPECT_EQ(Log::Entries().size(), 0u);
    Log::Warning("not an error");
    EXPECT_EQ(Log::Entries()[0].errorKind, ErrorKind::None);
}
