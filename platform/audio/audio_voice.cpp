/*
 * Plays a clip on a mixer channel that it holds only for as long as the sound lasts. The mixer's
 * channels are reused, so the channel number counts only together with its ticket, and both are
 * checked before the channel is touched.
 */
#include "platform/audio/audio_voice.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_internal.h"
#include "platform/audio/audio_system.h"
#include "platform/core/event_stream.h"
#include "platform/core/log.h"

namespace platform {

AudioVoice::~AudioVoice() { Stop(); }

void AudioVoice::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again leaves it playing.
    if (clip != _clip) Stop();
    _clip = std::move(clip);
}

void AudioVoice::SetVolume(float volume) {
    // clamp would let NaN through, so values that are not finite become full volume.
    _volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    if (audio_detail::OwnsChannel(_channel, _ticket))
        Mix_Volume(_channel, static_cast<int>(std::lround(_volume * MIX_MAX_VOLUME)));
}

void AudioVoice::Play() {
    if (!_clip) {
        Log::Warning("An audio source was asked to play with no clip set");
        return;
    }
    Stop();
    if (AudioSystem::IsMuted()) return;
    // Sent before the chunk is looked at, so a silent run reports the same sounds as an audible
    // one.
    EventStream::Emit("sound", {{"clip", _clip->Name()}, {"volume", _volume}});
    Mix_Chunk* chunk = _clip->_impl->chunk;
    if (!chunk) {
        _silentLoop = _loop;
        return;
    }
    _channel = audio_detail::PlayOnFreeChannel(chunk, _loop, &_ticket);
    // Volume belongs to the channel, which may still have an earlier sound's.
    if (_channel >= 0) Mix_Volume(_channel, static_cast<int>(std::lround(_volume * MIX_MAX_VOLUME)));
}

void AudioVoice::Stop() {
    if (audio_detail::OwnsChannel(_channel, _ticket)) Mix_HaltChannel(_channel);
    _channel = -1;
    _silentLoop = false;
}

bool AudioVoice::IsPlaying() const {
    if (_silentLoop) return true;
    return audio_detail::OwnsChannel(_channel, _ticket) && Mix_Playing(_channel) != 0;
}

bool AudioVoice::IsPaused() const { return AudioSystem::IsPaused() && IsPlaying(); }

}  // namespace platform
