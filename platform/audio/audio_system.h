#pragma once
// The sound device over SDL2_mixer. Opened on first use; when it cannot be opened (no
// sound device) that is logged once and everything plays silently, events included.

namespace platform {

class AudioSystem {
public:
    // Opens the mixer if not yet tried; true when sound is audible.
    static bool Init();
    // Stops every sound and closes the mixer (clips already loaded stay valid but silent).
    static void Shutdown();
    // True after a failed Init: sounds are accepted and reported, but not heard.
    static bool IsSilent();
    // Mixer channel count, raised on demand when every channel is busy.
    static int ChannelCount();
    // Holds every sound where it is (an ad on screen, the app in the background);
    // sounds started meanwhile wait too. Emits "sounds_paused" {"paused"} on a change.
    static void SetPaused(bool paused);
    static bool IsPaused();
    // Mutes every sound at once (the player's sound setting): sounds playing stop, and
    // while muted a Play starts nothing and reports nothing. Emits "sounds_muted" {"muted"}.
    static void SetMuted(bool muted);
    static bool IsMuted();
};

}  // namespace platform
