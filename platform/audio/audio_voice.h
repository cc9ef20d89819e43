#pragma once
// Plays one clip at a time on a free mixer channel: volume, looping, play and stop.
// Every Play emits {"kind": "sound", "clip": name} on the events stream.
#include <cstdint>
#include <memory>

namespace platform {

class AudioClip;

class AudioVoice {
public:
    AudioVoice() = default;
    ~AudioVoice();  // stops its sound
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;

    void SetClip(std::shared_ptr<AudioClip> clip);
    const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
    void SetVolume(float volume);            // 0..1, applied at once to a playing sound
    float Volume() const { return _volume; }
    void SetLoop(bool loop) { _loop = loop; }  // takes effect at the next Play
    bool Loop() const { return _loop; }

    // Starts the clip from the beginning (restarting it if it plays). No clip: logged, nothing else.
    void Play();
    void Stop();
    // True while its sound is heard (when silent: true for a looping sound until Stop).
    bool IsPlaying() const;
    // True while its sound is held by AudioSystem::SetPaused.
    bool IsPaused() const;

private:
    std::shared_ptr<AudioClip> _clip;
    float _volume = 1.0f;
    bool _loop = false;
    int _channel = -1;
    std::uint64_t _ticket = 0;  // tells our sound apart from a later one on the same channel
    bool _silentLoop = false;
};

}  // namespace platform
