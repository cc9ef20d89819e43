/*
 * Checks that an error written to Log can be found again.
 */
#include <gtest/gtest.h>
#include "platform/core/log.h"
TEST(Log, KeepsEntries) {
    platform::Log::SetEchoToStderr(false);
    platform::Log::Error("boom");
    EXPECT_TRUE(platform::Log::Contains("boom"));
}
