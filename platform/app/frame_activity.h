#pragma once
// FrameActivity: whether a frame can show anything new. After the frame's
// logic (step 9) Decide() looks at what can move the picture, and the frame
// is drawn only when something did or could have:
//   - the edit counters moved: Changes (hierarchy, activation, interface
//     fields) and Transform::Writes (any pose);
//   - a unit's probe says something is under way (a body awake, a tween, a
//     particle, a finger down, a video ad counting down, a focused field's
//     caret); units add theirs with AddProbe when they register;
//   - the back end saw an event from the system (NoteEvent), or a unit moved
//     the picture some other way (NoteMotion: camera noise, camera and
//     material settings).
// Two more frames are drawn after the last change, so both buffers hold it.
// Only the drawing is skipped: the logic still runs every frame, so a Routine
// waiting on seconds, a load or a timed destroy comes due on time, and what
// it changes is drawn in that frame. Only back ends that keep their last
// picture skip (a window, a browser's canvas); the others draw every frame.
//   FrameActivity::AddProbe("tweens", [] { return TweenSystem::ActiveCount() > 0; });
#include <cstdint>

namespace platform {

class FrameActivity {
public:
    using Probe = bool (*)();
    // A probe stays until Reset; adding one of the same name replaces it.
    static void AddProbe(const char* name, Probe probe);
    // Input, a resize, an expose: anything the system told the back end.
    static void NoteEvent() { _event = true; }
    // The picture moved this frame by something no counter sees (camera
    // noise, a camera or material setting).
    static void NoteMotion() { _motion = true; }
    // Whether frames that show nothing new are skipped (set by App from its back end).
    static void SetSkipping(bool skip) { _skipping = skip; }
    static bool Skipping() { return _skipping; }

    // Once per frame, after the logic: true when this frame is to be drawn.
    static bool Decide();
    // Whether the last Decide() found anything that could change the picture
    // (true for the trailing frames too); the drawing follows it only when skipping.
    static bool PictureMayChange() { return _mayChange; }
    static bool Drawn() { return _drawn; }
    // What kept the last frame drawn ("changes", "transforms", "event", a probe's name), or "".
    static const char* Reason() { return _reason; }
    static uint64_t SkippedFrames() { return _skipped; }
    // Frames in a row that found nothing to change.
    static uint32_t QuietFrames() { return _quiet; }
    static constexpr uint32_t kTrailingFrames = 2;

    static void Reset();  // forgets counters, keeps the probes

private:
    static inline bool _event = true, _motion = false, _skipping = false, _mayChange = true, _drawn = true;
    static inline const char* _reason = "";
    static inline uint64_t _skipped = 0;
    static inline uint32_t _quiet = 0;
};

}  // namespace platform
