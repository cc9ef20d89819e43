#pragma once
// A headless engine for tests: a fresh world, a fixed frame delta, and
// helpers to build objects and run frames.
#include <gtest/gtest.h>

#include <string>

#include "platform/app/frame.h"
#include "platform/core/event_stream.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/routine/scheduler.h"
#include "platform/scene/scene_manager.h"
#include "platform/time/time.h"

namespace test {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { ResetEngine(); }
    void TearDown() override { ResetEngine(); }

    static void ResetEngine() {
        platform::SceneManager::Reset();
        platform::RoutineScheduler::Reset();
        platform::World::FlushDestroys();
        platform::Time::Reset();
        platform::Log::SetEchoToStderr(false);
        platform::Log::Clear();
        platform::EventStream::SetCapture(false);
        platform::EventStream::ClearCaptured();
    }

    // An empty loaded scene to put objects in.
    platform::Scene* EmptyScene(const std::string& name = "test") {
        auto doc = nlohmann::json::parse(R"({"objects": []})");
        (void)doc;
        return platform::SceneManager::LoadSceneNow(TempScene(name, R"({"objects": []})"));
    }

    // Writes a scene file under the build's temp folder and returns its path.
    static std::string TempScene(const std::string& name, const std::string& text);

    static void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) platform::RunFrame(dt);
    }
};

}  // namespace test
