#pragma once
// Decodes a folder's sounds over the frames after the first, one a frame, so
// that neither the start nor any single frame pays for all of them. A clip
// wanted before its turn is decoded when it is wanted (AudioClip::Load), and
// its turn then costs nothing. Clips are kept until AudioClip::ReleasePreloaded.
//   PreloadSoundsInFrames("assets/sounds");  // frame 1 draws; frames 2..11 decode one each
#include <string>

namespace platform {

// Queues the WAV and OGG files of `folder` (relative to the asset root) for
// the end of frame `fromFrame` and the frames after it, counted from the next
// frame as 1. Calling it again replaces the queue.
void PreloadSoundsInFrames(const std::string& folder, int fromFrame = 2);
// How many files still wait their turn.
int SoundsWaitingToPreload();

}  // namespace platform
