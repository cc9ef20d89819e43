#pragma once
namespace platform {
// Start-up for the device services: in runs without a window (headless, offscreen) addresses
// are still checked and reported on the events stream, but no browser is started.
void RegisterDevice();
}  // namespace platform
