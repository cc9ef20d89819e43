#pragma once
// Input in the engine's frame: --input scripts at start-up, and the start of each
// frame's input in the Input stage, before the interface's event system runs.
//
// Back ends: in PollEvents, hand every SDL event to SdlInputAdapter::QueueEvent(&e);
// it keeps the input ones (they are fed in the frame's Input stage) and returns false
// for the rest (quit, window), which stay the back end's.
#include "platform/input/input_script.h"

namespace platform {

class InputSystem {
public:
    // Order of the Input-stage hook; the interface's event system goes after it (order > this).
    static constexpr int kHookOrder = -1000;

    // The Input-stage hook: takes the screen size from the back end, starts the input frame at
    // Time::RealTime() (the real time at which this frame began), feeds the queued SDL events,
    // then the script's due actions.
    static void BeginFrame();
    // The script given with --input (empty when none).
    static InputScript& Script();
    // Forgets input state, queued events and the script (tests).
    static void Reset();
};

// Adds the --input start-up hook and the Input-stage hook.
void RegisterInput();

}  // namespace platform
