#pragma once
// Shared by the audio unit's own .cpp files only.
#include <SDL_mixer.h>

#include <cstdint>

#include "platform/audio/audio_clip.h"

namespace platform {

struct AudioClip::Impl {
    Mix_Chunk* chunk = nullptr;
    ~Impl() { if (chunk) Mix_FreeChunk(chunk); }
};

namespace audio_detail {
// Starts `chunk` on a free channel (growing the channel count when all are busy); returns
// the channel and its ticket, or -1.
int PlayOnFreeChannel(Mix_Chunk* chunk, bool loop, std::uint64_t* ticket);
// True when the sound with `ticket` still owns `channel`.
bool OwnsChannel(int channel, std::uint64_t ticket);
}  // namespace audio_detail

}  // namespace platform
