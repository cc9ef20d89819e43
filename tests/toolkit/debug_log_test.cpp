/*
 * Logs one line through a base-class pointer and one without an owner, then compares the stored
 * entries with the text that the build's preset should give.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "toolkit/core/log/debug_log.h"

namespace {

struct Spawner {
    // A virtual member makes the type polymorphic, so the dynamic class can be found through a
    // base pointer.
    virtual ~Spawner() = default;
};
struct CrateSpawner : Spawner {};

// The preset decides: Debug writes "[CrateSpawner] spawned 3", Release
// "spawned 3", Master nothing at all.
TEST(DebugLogTest, LinesFollowTheBuildPreset) {
    using Orvane::Log::DebugLog;
    platform::Log::Clear();
    platform::Log::SetEchoToStderr(false);
    CrateSpawner crate;
    // Static type Spawner, dynamic type CrateSpawner: a name taken from the pointer's type would
    // fail the checks below.
    const Spawner* owner = &crate;
    DebugLog::Info(owner, "spawned ", 3);
    DebugLog::Warning(nullptr, "no target");
    const std::string expected = DebugLog::kUseType ? "[CrateSpawner] spawned 3" : "spawned 3";
    EXPECT_EQ(DebugLog::Line(owner, "spawned ", 3), expected);
#ifdef DEBUG_LOGS
    ASSERT_EQ(platform::Log::Entries().size(), 2u);
    EXPECT_EQ(platform::Log::Entries()[0].message, expected) << "the object's own class names the line";
    EXPECT_EQ(platform::Log::Entries()[1].message, "no target");
    EXPECT_EQ(platform::Log::Entries()[1].level, platform::LogLevel::Warning);
#else
    EXPECT_TRUE(platform::Log::Entries().empty()) << "compiled away";
#endif
    platform::Log::Clear();
}

}  // namespace
