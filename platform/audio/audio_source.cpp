/*
 * Holds a sound's settings as scene fields and drives one voice that does the playing. Reading a
 * scene writes the fields directly, so Awake clamps the volume and loads the clip, and Play hands
 * volume and loop to the voice before starting it. Disabling or destroying the component stops the
 * sound.
 */
#include "platform/audio/audio_source.h"

#include <nlohmann/json.hpp>

#include "platform/app/app.h"
#include "platform/app/options.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/sound_preload.h"
#include "platform/core/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/field_visitor.h"

namespace platform {

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource on '" + GetGameObject().HierarchyPath() + "' cannot play while it is inactive");
        return;
    }
    if (!_voice.Clip()) {
        // Warned once for each clip set, so a Play repeated every frame does not flood the log;
        // setting a clip arms the warning again.
        if (!_clipMissingLogged)
            Log::Warning("AudioSource on '" + GetGameObject().HierarchyPath() + "' has no clip to play" +
                         (_clip.empty() ? "" : " (\"" + _clip + "\" did not load)"));
        _clipMissingLogged = true;
        return;
    }
    // The fields may have been written by VisitFields, past the setters, so the voice may not have
    // these values yet.
    _voice.SetVolume(_volume);
    _voice.SetLoop(_loop);
    _voice.Play();
}

void AudioSource::Stop() { _voice.Stop(); }

void AudioSource::SetClipPath(const std::string& path) {
    _clip = path;
    LoadClip();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // The path is taken first, because the clip is moved away below.
    _clip = clip ? clip->Path() : "";
    _clipMissingLogged = false;
    _voice.SetClip(std::move(clip));
}

void AudioSource::SetVolume(float volume) {
    _voice.SetVolume(volume);
    // Reading it back keeps field and voice equal: 1.5 is stored as 1, and so is a value that is
    // not finite.
    _volume = _voice.Volume();  // clamped to 0..1
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    _voice.SetLoop(loop);
}

void AudioSource::LoadClip() {
    _clipMissingLogged = false;
    if (_clip.empty()) {
        _voice.SetClip(nullptr);
        return;
    }
    // The path may come from a scene file, so it is checked before anything is opened. _clip keeps
    // the refused path, which lets Play's warning name it, while clearing the voice's clip stops
    // what was playing.
    if (std::string outside = Assets::CheckConfined(_clip); !outside.empty()) {
        Log::Error("AudioSource on '" + GetGameObject().HierarchyPath() + "': sound \"" + _clip + "\" " + outside);
        _voice.SetClip(nullptr);
        return;
    }
    auto clip = AudioClip::Load(_clip);
    if (!clip) Log::Error("AudioSource on '" + GetGameObject().HierarchyPath() + "': sound \"" + _clip + "\" did not load");
    _voice.SetClip(std::move(clip));
}

void AudioSource::Awake() {
    SetVolume(_volume);
    // A clip already handed over by SetClip or SetClipPath is kept rather than loaded again.
    if (!_voice.Clip() && !_clip.empty()) LoadClip();
}

void AudioSource::OnEnable() {
    // Relies on Awake having loaded the clip; without one Play only warns.
    if (_playOnAwake) Play();
}

void AudioSource::OnDisable() { _voice.Stop(); }
void AudioSource::OnDestroy() { _voice.Stop(); }

void AudioSource::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v("_clip", _clip);
    v("_volume", _volume);
    v("_loop", _loop);
    v("_playOnAwake", _playOnAwake);
}

void AudioSource::DumpState(nlohmann::json& out) const {
    out["playing"] = IsPlaying();
    if (_voice.IsPaused()) out["paused"] = true;
    out["clipLoaded"] = static_cast<bool>(_voice.Clip());
}

void RegisterAudio() {
    // The game's sounds are few and short: decoded before the first frame,
    // not in the frame whose scene first uses them. In a page they wait until
    // the first frame is shown: opening a page's sound takes tens of
    // milliseconds, and nothing is heard there before the first tap anyway.
    App::AddStartupHook([](const AppOptions& o, std::string&) {
        // Under any other command nothing is decoded ahead, and a clip is decoded when a source
        // loads it.
        if (o.command != "play") return true;
#ifdef __EMSCRIPTEN__
        PreloadSoundsInFrames("assets/sounds");
#else
        AudioClip::Preload("assets/sounds");
#endif
        return true;
    });
    ComponentRegistry::Register<AudioSource>("AudioSource").Operation("Play", &AudioSource::Play).Operation("Stop", &AudioSource::Stop);
}

}  // namespace platform
