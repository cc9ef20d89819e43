/*
 * Keeps one process-wide mixer state (closed, open or silent) and hands channels to voices. Init
 * leaves the closed state once; a failed attempt is not repeated until Shutdown has closed it
 * again. Each started sound gets a ticket, stored under its channel, so a voice that kept both
 * numbers can ask OwnsChannel whether the channel still carries its sound. The pause and mute
 * flags change even while no device is open, and their events are still sent.
 */
#include "platform/audio/audio_system.h"

#include "platform/core/leak_check.h"

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_internal.h"
#include "platform/core/event_stream.h"
#include "platform/core/log.h"

namespace platform {
namespace {
enum class State { Closed, Open, Silent };
State g_state = State::Closed;
bool g_paused = false;
bool g_muted = false;
std::vector<std::uint64_t> g_owners;  // ticket of the sound last started on each channel
// Starts at 1 because 0 marks a channel that has carried no sound. Shutdown does not reset it, so
// a ticket from before cannot match a sound started after reopening.
std::uint64_t g_nextTicket = 1;
constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 256;
}  // namespace

bool AudioSystem::Init() {
    if (g_state != State::Closed) return g_state == State::Open;
    const IgnoreLeaksInScope deviceSetUp;  // SDL keeps its audio set-up until exit
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("Sound is off, playing silently: ") + SDL_GetError());
        g_state = State::Silent;
        return false;
    }
    Mix_Init(MIX_INIT_OGG);  // WAV needs nothing; a missing OGG decoder shows when a clip loads
    g_owners.assign(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)), 0);
    g_state = State::Open;
    return true;
}

void AudioSystem::Shutdown() {
    AudioClip::ReleasePreloaded();
    if (g_state == State::Open) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    g_owners.clear();
    g_state = State::Closed;
    g_paused = false;
    g_muted = false;
}

bool AudioSystem::IsSilent() { return g_state == State::Silent; }

int AudioSystem::ChannelCount() { return static_cast<int>(g_owners.size()); }

void AudioSystem::SetPaused(bool paused) {
    if (g_paused == paused) return;
    g_paused = paused;
    if (g_state == State::Open) {
        if (paused) Mix_Pause(-1);
        else Mix_Resume(-1);
    }
    EventStream::Emit("sounds_paused", {{"paused", paused}});
}

bool AudioSystem::IsPaused() { return g_paused; }

void AudioSystem::SetMuted(bool muted) {
    if (g_muted == muted) return;
    g_muted = muted;
    if (muted && g_state == State::Open) Mix_HaltChannel(-1);
    EventStream::Emit("sounds_muted", {{"muted", muted}});
}

bool AudioSystem::IsMuted() { return g_muted; }

namespace audio_detail {

int PlayOnFreeChannel(Mix_Chunk* chunk, bool loop, std::uint64_t* ticket) {
    if (g_state != State::Open || !chunk) return -1;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // When no channel could be had, doubles their number and tries once more: 32, 64, 128, then
    // 256, where growth stops.
    if (channel < 0 && static_cast<int>(g_owners.size()) < kMaxChannels) {
        g_owners.resize(static_cast<size_t>(Mix_AllocateChannels(static_cast<int>(g_owners.size()) * 2)), 0);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0 || channel >= static_cast<int>(g_owners.size())) {
        Log::Warning(std::string("A sound could not be started: ") + Mix_GetError());
        return -1;
    }
    // A sound started during a pause is held at once; SetPaused(false) later resumes it with the
    // rest.
    if (g_paused) Mix_Pause(channel);
    *ticket = g_nextTicket++;
    g_owners[static_cast<size_t>(channel)] = *ticket;
    return channel;
}

bool OwnsChannel(int channel, std::uint64_t ticket) {
    return channel >= 0 && channel < static_cast<int>(g_owners.size()) && g_owners[static_cast<size_t>(channel)] == ticket;
}

}  // namespace audio_detail
}  // namespace platform
