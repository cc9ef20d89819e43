/*
 * Keeps a queue of file names and an end-of-frame hook that decodes one file a call and removes
 * itself once the queue is empty.
 */
#include "platform/audio/sound_preload.h"

#include <deque>

#include "platform/app/frame_hooks.h"
#include "platform/audio/audio_clip.h"

namespace platform {
namespace {
const HookKey kHook{nullptr, "sound preload"};
std::deque<std::string> g_waiting;
int g_framesToWait = 0;

void DecodeNext() {
    // With fromFrame 2 the count starts at 1: the first call brings it to 0 and returns, the
    // second to -1 and decodes.
    if (--g_framesToWait >= 0) return;
    if (!g_waiting.empty()) {
        const std::string file = std::move(g_waiting.front());
        g_waiting.pop_front();
        AudioClip::PreloadFile(file);  // one that cannot be used is logged by Load
    }
    if (g_waiting.empty()) FrameHooks::Remove(FrameStage::EndOfFrame, kHook);
}
}  // namespace

void PreloadSoundsInFrames(const std::string& folder, int fromFrame) {
    const auto files = AudioClip::SoundFiles(folder);
    g_waiting.assign(files.begin(), files.end());
    g_framesToWait = fromFrame > 1 ? fromFrame - 1 : 0;
    // An empty folder also takes off the hook of an earlier queue.
    if (g_waiting.empty()) FrameHooks::Remove(FrameStage::EndOfFrame, kHook);
    else FrameHooks::Add(FrameStage::EndOfFrame, kHook, DecodeNext);
}

int SoundsWaitingToPreload() { return static_cast<int>(g_waiting.size()); }

}  // namespace platform
