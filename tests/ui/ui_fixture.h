#pragma once
// A headless engine with the interface's frame hooks and a probe component
// whose scene-callable operations record what buttons call.
#include <functional>
#include <string>
#include <vector>

#include "platform/app/frame_hooks.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/render/sprite_batch.h"
#include "platform/scene/component_registry.h"
#include "platform/services/device.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui_registry.h"
#include "platform/ui/ui_system.h"
#include "tests/support/engine_fixture.h"

namespace test {

struct UiProbe : platform::Component {
    static inline std::vector<std::string> calls;
    void Hit() { calls.push_back("Hit"); }
    void Add(int n) { calls.push_back("Add " + std::to_string(n)); }
};

class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::RegisterUiComponents();
        platform::ComponentRegistry::Register<UiProbe>("UiProbe")
            .Operation("Hit", &UiProbe::Hit)
            .Operation("Add", &UiProbe::Add);
        UiProbe::calls.clear();
        platform::FrameHooks::Clear();
        platform::InputSystem::Reset();
        platform::FrameHooks::Add(platform::FrameStage::Input, [this] {
            platform::InputSystem::BeginFrame();
            if (feed) feed();
            feed = nullptr;
        }, platform::InputSystem::kHookOrder);
        platform::InstallUiFrameHooks();
        // What the render unit's flush does without a GL context.
        platform::FrameHooks::Add(platform::FrameStage::RenderOverlay, [] { platform::UiSystem::Batch().Discard(); },
                                  1'000'000);
        platform::TweenSystem::Clear();
        platform::UiSystem::Reset();
        // Drawn as if a renderer were there: the tests read what it would be given.
        platform::UiSystem::SetDrawing(platform::UiSystem::Drawing::Always);
        SetScreen(1080, 1920);
    }
    void TearDown() override {
        platform::FrameHooks::Clear();
        platform::InputSystem::Reset();
        platform::TweenSystem::Clear();
        platform::UiSystem::Reset();
        platform::UiSystem::SetDrawing(platform::UiSystem::Drawing::WhenRendered);
        EngineTest::TearDown();
    }

    static void SetScreen(int w, int h) { platform::Device::SetScreenSize(w, h); }

    // Loads a scene given as {"objects": [...]} text.
    platform::Scene* Load(const std::string& name, const std::string& json) {
        return platform::SceneManager::LoadSceneNow(TempScene(name, json));
    }

    // One frame whose input stage also runs `f` (after the input frame has begun).
    void FrameWith(std::function<void()> f) {
        feed = std::move(f);
        Frames(1);
    }
    // A tap at a pixel position: press in one frame, release in the next.
    void Tap(glm::vec2 p) {
        long long id = platform::Input::NewPointerId();
        FrameWith([=] { platform::Input::FeedPointer(id, p.x, p.y, true); });
        pressedFinger = platform::Input::Fingers().empty() ? nullptr : &platform::Input::Fingers().back();
        startedOverInterface = pressedFinger && pressedFinger->StartedOverInterface();
        FrameWith([=] { platform::Input::FeedPointer(id, p.x, p.y, false); });
    }

    static platform::GameObject* Find(const std::string& name) {
        for (platform::Scene* s : platform::SceneManager::AllScenes())
            for (platform::GameObject* go : s->ObjectsInHierarchyOrder())
                if (go->Name() == name) return go;
        return nullptr;
    }
    template <class T>
    static T* Get(const std::string& name) {
        platform::GameObject* go = Find(name);
        return go ? go->GetComponent<T>() : nullptr;
    }

    std::function<void()> feed;
    const platform::Finger* pressedFinger = nullptr;
    bool startedOverInterface = false;
};

}  // namespace test
