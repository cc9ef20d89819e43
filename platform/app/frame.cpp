#include "platform/app/frame.h"

#include "platform/app/frame_activity.h"
#include "platform/app/frame_hooks.h"
#include "platform/core/world.h"
#include "platform/routine/scheduler.h"
#include "platform/scene/scene_manager.h"
#include "platform/time/time.h"

namespace platform {

void RunFrame(double realDelta) {
    FrameHooks::Run(FrameStage::Input);         // 1. fingers, keys, interface presses
    Time::BeginFrame(realDelta);                // 2. delta = min(real, 1/3 s) x scale
    while (Time::ConsumeFixedStep()) {          // 3. fixed steps
        World::RunFixedUpdate();
        FrameHooks::Run(FrameStage::PhysicsStep);
    }
    World::RunStart();                          // 4. before the first frame
    World::RunUpdate();                         // 5. per-frame updates
    RoutineScheduler::ResumeReady();            // 6. Routines
    SceneManager::Advance();                    // 7. scene operations
    FrameHooks::Run(FrameStage::Tweens);        // 8. tweens
    FrameHooks::Run(FrameStage::Services);
    World::RunLateUpdate();                     // 9. after all updates
    if (FrameActivity::Decide()) {              // 10. cameras, then canvases and overlays,
        FrameHooks::Run(FrameStage::Render);    //     unless nothing could have changed
        FrameHooks::Run(FrameStage::RenderOverlay);
    }
    World::FlushDestroys();                     // 11. deferred destroys
    FrameHooks::Run(FrameStage::EndOfFrame);
}

}  // namespace platform
