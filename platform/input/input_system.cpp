/*
 * Sets up scripted input at start-up and runs the start of each frame's input. RegisterInput
 * installs the hooks; BeginFrame then refreshes the screen data, opens the input frame, and feeds
 * queued SDL events followed by the script. The script and the DPI flag are shared by the whole
 * program.
 */
#include "platform/input/input_system.h"

#include "platform/app/app.h"
#include "platform/app/frame_activity.h"
#include "platform/app/frame_hooks.h"
#include "platform/input/input.h"
#include "platform/input/sdl_input_adapter.h"
#include "platform/services/device.h"
#include "platform/time/time.h"

namespace platform {
namespace {
InputScript g_script;
bool g_dpiKnown = false;
}  // namespace

void InputSystem::BeginFrame() {
    // Must come before the script runs, because its screen fractions are turned into pixels with
    // Device's current size.
    if (Backend* backend = App::CurrentBackend()) {
        Device::SetScreenSize(backend->Width(), backend->Height());
        Device::SetSystemSafeArea(backend->SafeAreaInsets());
    }
    if (!g_dpiKnown) {
        // Known once a window exists; until then (and headless) taps use the screen-size rule.
        float dpi = Device::QueryDisplayDpi();
        // A result of 0 or less leaves the flag unset, so the query is repeated next frame.
        if (dpi > 0.0f) {
            Device::SetScreenDpi(dpi);
            g_dpiKnown = true;
        }
    }
    Input::BeginFrame(Time::RealTime());
    SdlInputAdapter::FeedQueued();
    g_script.Update(Time::RealTime());
}

InputScript& InputSystem::Script() { return g_script; }

void InputSystem::Reset() {
    Input::Reset();
    SdlInputAdapter::ClearQueue();
    // Drops the actions and their progress; the hooks added by RegisterInput are not touched.
    g_script = InputScript();
    g_dpiKnown = false;
}

void RegisterInput() {
    App::AddStartupHook([](const AppOptions& options, std::string& error) {
        Device::SetScreenSize(options.width, options.height);
        if (options.input.empty()) return true;
        if (g_script.Load(options.input)) return true;
        error = "--input " + options.input + ": the script was refused (the log says which entry and why)";
        return false;
    });
    FrameHooks::Add(FrameStage::Input, {nullptr, "input"}, [] { InputSystem::BeginFrame(); }, InputSystem::kHookOrder);
    // A finger on the screen (scripted ones too) may move something any frame.
    FrameActivity::AddProbe("fingers", [] { return !Input::Fingers().empty(); });
}

}  // namespace platform
