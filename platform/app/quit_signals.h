#pragma once
// SIGINT and SIGTERM end a run the way closing the window does: the frame
// loop looks once a frame and stops, the last save is committed and the
// program exits with 128 + the signal's number (130, 143). SDL's own
// handlers are kept out: they turn the signals into a quit event that a
// headless run never reads.
namespace platform {

class QuitSignals {
public:
    // Before SDL starts anything; again later is harmless.
    static void Install();
    // Back to the default (a command such as solve runs no frames to look).
    static void Uninstall();
    // The signal that asked the run to end, 0 when none.
    static int Received();
    static void Clear();  // a new run in the same process (tests)
};

}  // namespace platform
