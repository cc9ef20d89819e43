/*
 * Loads sounds and shares each one among all who ask for the same path. The cache holds clips
 * weakly and the preload list holds them strongly, so a clip lives until the last source and the
 * list let go of it. Load is the one way in: PreloadFile calls it and keeps the result, and
 * Preload does so for each file SoundFiles finds.
 */
#include "platform/audio/audio_clip.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include "platform/audio/audio_internal.h"
#include "platform/audio/audio_system.h"
#include "platform/core/assets.h"
#include "platform/core/log.h"

namespace platform {
namespace {
std::map<std::string, std::weak_ptr<AudioClip>>& Cache() {
    static std::map<std::string, std::weak_ptr<AudioClip>> cache;
    return cache;
}

std::vector<std::shared_ptr<AudioClip>>& Preloaded() {
    static std::vector<std::shared_ptr<AudioClip>> clips;
    return clips;
}

// "assets/sounds/hit.wav" gives "hit" and "a.b.ogg" gives "a.b"; a name whose only dot comes
// first, such as ".wav", stays whole.
std::string NameOf(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = file.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}
}  // namespace

AudioClip::AudioClip(std::string path, std::unique_ptr<Impl> impl)
    : _path(std::move(path)), _name(NameOf(_path)), _impl(std::move(impl)) {}

AudioClip::~AudioClip() = default;

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    auto& cache = Cache();
    // The key is the path as written, so two spellings of one file make two clips. An entry whose
    // clip has died falls through and is overwritten below.
    if (auto it = cache.find(path); it != cache.end())
        if (auto clip = it->second.lock()) return clip;

    // Must come before IsSilent is asked and before decoding, because the mixer converts samples
    // to the format of the opened device.
    AudioSystem::Init();
    if (std::string bad = CheckFile(Assets::Resolve(path), FileKind::Sound); !bad.empty()) {
        Log::Error("Sound " + path + " cannot be used: " + bad);
        return nullptr;
    }
    SDL_RWops* file = SDL_RWFromFile(Assets::Resolve(path).c_str(), "rb");
    if (!file) {
        Log::Error("Sound " + path + " cannot be opened: " + SDL_GetError());
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    if (AudioSystem::IsSilent()) {
        SDL_RWclose(file);  // nothing will be heard; that it exists is enough
    } else {
        // The 1 hands the file to the mixer, which closes it even when decoding fails, so the
        // failure path has no close of its own.
        impl->chunk = Mix_LoadWAV_RW(file, 1);
        if (!impl->chunk) {
            Log::Error("Sound " + path + " cannot be decoded (WAV and OGG are supported): " + Mix_GetError());
            return nullptr;
        }
    }
    std::shared_ptr<AudioClip> clip(new AudioClip(path, std::move(impl)));
    cache[path] = clip;
    return clip;
}

std::vector<std::string> AudioClip::SoundFiles(const std::string& folder) {
    // With an error code a folder that cannot be opened gives an empty list instead of throwing.
    std::error_code ec;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(Assets::Resolve(folder), ec)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file(ec) && (ext == ".wav" || ext == ".ogg"))
            files.push_back(folder + "/" + entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool AudioClip::PreloadFile(const std::string& path) {
    auto clip = Load(path);
    if (!clip) return false;
    auto& kept = Preloaded();
    // A kept clip stays alive, so loading its path again returns the same pointer and the search
    // finds it.
    if (std::find(kept.begin(), kept.end(), clip) == kept.end()) kept.push_back(std::move(clip));
    return true;
}

int AudioClip::Preload(const std::string& folder) {
    int loaded = 0;
    for (const std::string& file : SoundFiles(folder)) loaded += PreloadFile(file) ? 1 : 0;
    return loaded;
}

void AudioClip::ReleasePreloaded() { Preloaded().clear(); }

double AudioClip::Seconds() const {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (!_impl->chunk || !Mix_QuerySpec(&frequency, &format, &channels) || frequency <= 0 || channels <= 0) return 0.0;
    // The samples are already in the device's format: at 44100 Hz in 16-bit stereo a frame is 4
    // bytes, so 176400 bytes last one second.
    double bytesPerFrame = static_cast<double>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
    return static_cast<double>(_impl->chunk->alen) / bytesPerFrame / static_cast<double>(frequency);
}

}  // namespace platform
