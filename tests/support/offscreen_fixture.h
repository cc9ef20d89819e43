#pragma once
// A headless engine with an offscreen renderer of Size x Size pixels, shared
// by a test suite; tests skip when the machine has no OpenGL ES 3 context.
// The game's own render features (its sky) are removed, so they do not paint
// over what the tests look for.
#include <string>

#include "platform/render/render_registry.h"
#include "platform/render/render_system.h"
#include "tests/support/engine_fixture.h"

namespace test {

template <int Size>
class OffscreenTest : public EngineTest {
protected:
    static constexpr int kSize = Size;
    static void SetUpTestSuite() {
        std::string error;
        ready = platform::RenderSystem::Init({.width = Size, .height = Size, .offscreen = true}, error);
        if (ready) platform::RenderSystem::Pipeline().RemoveFeatures();
    }
    static void TearDownTestSuite() { platform::RenderSystem::Shutdown(); }
    void SetUp() override {
        EngineTest::SetUp();
        platform::RegisterRenderComponents();
        if (!ready) GTEST_SKIP() << "no offscreen OpenGL ES 3 context on this machine";
    }
    static inline bool ready = false;
};

}  // namespace test
