#pragma once
// AudioSource: a component that plays one clip (an asset path such as
// "assets/sounds/hit.wav"). Scene fields: "_clip", "_volume" (0..1), "_loop",
// "_playOnAwake" (plays each time the source becomes active, as at scene load).
#include <memory>
#include <string>

#include "platform/audio/audio_voice.h"
#include "platform/core/component.h"

namespace platform {

class AudioClip;

class AudioSource : public Component {
public:
    void Play();                        // from the start; logged and ignored while inactive
    void Stop();
    bool IsPlaying() const { return _voice.IsPlaying(); }

    const std::string& ClipPath() const { return _clip; }
    void SetClipPath(const std::string& path);     // loads it now ("" clears)
    void SetClip(std::shared_ptr<AudioClip> clip);  // an already loaded clip
    const std::shared_ptr<AudioClip>& Clip() const { return _voice.Clip(); }
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void VisitFields(FieldVisitor& v) override;
    void DumpState(nlohmann::json& out) const override;

private:
    void LoadClip();

    std::string _clip;
    float _volume = 1.0f;
    bool _loop = false;
    bool _playOnAwake = false;
    AudioVoice _voice;
    bool _clipMissingLogged = false;
};

// Registers AudioSource with the component registry.
void RegisterAudio();

}  // namespace platform
