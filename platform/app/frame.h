#pragma once
// One frame of the engine, in the documented order.

namespace platform {

// Runs one frame that lasted `realDelta` seconds of real time. Back ends
// poll their events before calling it.
void RunFrame(double realDelta);

}  // namespace platform
