#pragma once
// A headless game world for the level-object, ball and camera tests: the
// components of the engine and of these units, input fed inside the frame
// (so deltas and tap flags behave as with real fingers), and the events
// stream captured.
#include <functional>
#include <string>
#include <string_view>

#include "game/camera/screen_shake_controller.h"
#include "game/settings/screen_shake_settings.h"
#include "game/settings/vibration_settings.h"
#include "platform/app/frame_hooks.h"
#include "platform/audio/audio_source.h"
#include "platform/core/assets.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/physics/physic_material.h"
#include "platform/physics/physics_registry.h"
#include "platform/physics/physics_system.h"
#include "platform/render/sprite_batch.h"
#include "platform/render/render_registry.h"
#include "platform/services/device.h"
#include "platform/ui/ui_registry.h"
#include "platform/ui/ui_system.h"
#include "tests/support/engine_fixture.h"

namespace play_test {

class GameFixture : public test::EngineTest {
protected:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    void SetUp() override {
        EngineTest::SetUp();
        platform::PhysicsSystem::Reset();
        platform::PhysicMaterial::ClearCache();
        platform::UiSystem::Reset();
        _oldRoot = platform::Assets::Root();
        platform::Assets::SetRoot(QUELLIX_SOURCE_DIR);
        platform::RegisterRenderComponents();
        platform::RegisterUiComponents();
        platform::RegisterAudio();
        platform::RegisterPhysicsComponents();
        platform::FrameHooks::Clear();
        platform::InputSystem::Reset();
        platform::Device::SetScreenSize(kWidth, kHeight);
        platform::FrameHooks::Add(platform::FrameStage::Input, [this] {
            platform::InputSystem::BeginFrame();
            if (auto f = std::move(_feed)) {
                _feed = nullptr;
                f();
            }
        }, platform::InputSystem::kHookOrder);
        platform::FrameHooks::Add(platform::FrameStage::PhysicsStep, [] { platform::PhysicsSystem::Step(); });
        platform::InstallUiFrameHooks();
        // What the render unit's flush does without a GL context.
        platform::FrameHooks::Add(platform::FrameStage::RenderOverlay, [] { platform::UiSystem::Batch().Discard(); },
                                  1'000'000);
        platform::EventStream::SetCapture(true);
        ScreenShakeSettings::ENABLED = true;
        VibrationSettings::ENABLED = true;
    }

    void TearDown() override {
        EngineTest::TearDown();
        platform::PhysicsSystem::Reset();
        platform::UiSystem::Reset();
        platform::FrameHooks::Clear();
        platform::InputSystem::Reset();
        platform::Assets::SetRoot(_oldRoot);
        ScreenShakeSettings::ENABLED = true;
        VibrationSettings::ENABLED = true;
    }

    // A fresh world inside one test (between the cases of a table).
    void ResetWorld() {
        ResetEngine();
        platform::PhysicsSystem::Reset();
        platform::UiSystem::Reset();
        platform::InputSystem::Reset();
        platform::EventStream::SetCapture(true);
    }

    // Loads a scene from JSON text; fails the test with the loader's message on error.
    platform::Scene* Load(const std::string& name, const std::string& json) {
        platform::Scene* scene = platform::SceneManager::LoadSceneNow(TempScene(name, json));
        EXPECT_NE(scene, nullptr) << (platform::Log::Entries().empty() ? "" : platform::Log::Entries().back().message);
        return scene;
    }

    // Runs `feed` inside the next frame's input stage, after the frame's input has begun.
    void NextFrameInput(std::function<void()> feed) { _feed = std::move(feed); }

    // A quick press and release at a pixel: down in one frame, up (a tap) in the next.
    void Tap(glm::vec2 at) {
        const long long id = platform::Input::NewPointerId();
        NextFrameInput([=] { platform::Input::FeedPointer(id, at.x, at.y, true); });
        Frames(1);
        NextFrameInput([=] { platform::Input::FeedPointer(id, at.x, at.y, false); });
        Frames(1);
    }

    // A finger that goes down at `from` and moves to `to` in `steps` frames, released after.
    void Drag(glm::vec2 from, glm::vec2 to, int steps) {
        const long long id = platform::Input::NewPointerId();
        NextFrameInput([=] { platform::Input::FeedPointer(id, from.x, from.y, true); });
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            glm::vec2 at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
            NextFrameInput([=] { platform::Input::FeedPointer(id, at.x, at.y, true); });
            Frames(1);
        }
        NextFrameInput([=] { platform::Input::FeedPointer(id, to.x, to.y, false); });
        Frames(1);
    }

    static int CountEvents(std::string_view kind) {
        int n = 0;
        for (const auto& e : platform::EventStream::Captured())
            if (e.value("kind", "") == kind) ++n;
        return n;
    }

    static platform::GameObject* Find(platform::Scene* scene, std::string_view path);

private:
    std::function<void()> _feed;
    std::string _oldRoot;
};

inline platform::GameObject* GameFixture::Find(platform::Scene* scene, std::string_view path) {
    for (platform::GameObject* go : scene->ObjectsInHierarchyOrder())
        if (go->HierarchyPath() == path) return go;
    return nullptr;
}

}  // namespace play_test
