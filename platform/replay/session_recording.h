#pragma once
// Session recordings: `play --record FILE` keeps every input with the frame it
// came in, each frame's delta, the build's identity, the store's values at the
// start and the final state hash; `play --replay FILE` feeds them back through
// the same Input calls and checks the hash. Both run on a virtual wall clock
// that starts where the recording started, so the clock cannot tell them apart.
#include <cstdint>
#include <string>

#include "platform/app/options.h"

namespace platform {

class SessionRecording {
public:
    // Right after the command line is read: a replay puts the recorded run's
    // settings (frame delta, screen size, ads, language, frames) into `options`.
    static bool Prepare(AppOptions& options, std::string& error);
    // Once services are up, before the first frame: seeds the store (replay),
    // starts listening to input (record).
    static void Start();
    // The delta to run this frame with, given the back end's.
    static double FrameDelta(double backendDelta);
    // After the last frame, while the world still stands: writes the recording
    // or prints the replay's hash; the exit status (1: not written, or no match).
    static int Finish();
    // A hash of the world (every object, transform and component state) and the store.
    static std::string StateHash();
    static bool Active();
};

}  // namespace platform
