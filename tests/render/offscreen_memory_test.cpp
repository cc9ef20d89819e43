// What a long offscreen run keeps on the heap, the GL driver's share included.
#include <gtest/gtest.h>

#include <malloc.h>

#include "platform/core/sanitizers.h"
#include "platform/render/render_system.h"
#include "tests/support/offscreen_fixture.h"

using namespace platform;

namespace {

class OffscreenMemoryTest : public test::OffscreenTest<256> {};

size_t HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

const char* kScene = R"({"objects": [
  {"id": 1, "name": "Camera", "transform": {"position": [0, 2.5, -4], "rotation": [30, 0, 0]},
   "components": [{"type": "Camera", "_isMain": true}]},
  {"id": 2, "name": "Sun", "transform": {"rotation": [50, 150, 0]},
   "components": [{"type": "DirectionalLight", "_shadowStrength": 1}]},
  {"id": 3, "name": "Floor", "transform": {"scale": [0.4, 1, 0.4]},
   "components": [{"type": "MeshRenderer", "_mesh": "Plane", "_material": {"shader": "Lit"}}]},
  {"id": 4, "name": "Cube", "transform": {"position": [0, 0.5, 0]},
   "components": [{"type": "MeshRenderer", "_mesh": "Cube", "_material": {"shader": "Lit"}}]}
]})";

}  // namespace

// An offscreen surface's swap does nothing, and without the shadow pass no
// other framebuffer is bound: the driver kept binning every frame (1 GB in a
// session). Flushed but not waited for, it queued up to 64 frames.
TEST_F(OffscreenMemoryTest, FramesWithoutShadowsDoNotPileUp) {
#ifdef QUELLIX_ASAN
    GTEST_SKIP() << "the address sanitizer keeps its own heap";
#endif
    ASSERT_TRUE(SceneManager::LoadSceneNow(TempScene("memory", kScene)));
    const ShadowSettings kept = RenderSystem::Pipeline().Shadows();
    ShadowSettings off = kept;
    off.enabled = false;
    RenderSystem::Pipeline().SetShadows(off);
    auto frames = [](int n) {
        for (int i = 0; i < n; ++i) {
            RunFrame(1.0 / 60.0);
            RenderSystem::RenderCameras();
            RenderSystem::Sprites().Draw(RenderSystem::Sprites().White(), {0, 0, 256, 256}, {}, {1, 1, 1, 0.5f});
            RenderSystem::FlushSprites();
            RenderSystem::Present();
        }
    };
    frames(10);
    const size_t before = HeapInUse();
    frames(300);
    const size_t after = HeapInUse();
    RenderSystem::Pipeline().SetShadows(kept);
    EXPECT_LT(after, before + (2u << 20)) << "the heap grew " << (after - before) / 1024 << " KB in 300 frames";
}
