#pragma once
// A sound (WAV or OGG) loaded into memory, shared by every source that plays it.
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AudioClip {
public:
    // Loads `path` (absolute, or relative to the asset root) through SDL's file layer, so
    // Android packages work; the same path gives the
    // same clip while it lives. A missing or undecodable file is logged and gives null.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    // Decodes every WAV and OGG file in `folder` (relative to the asset root) and keeps
    // them until ReleasePreloaded, so the frame that first plays or loads one does not decode it.
    static int Preload(const std::string& folder);
    // The WAV and OGG files of `folder`, in name order, as Preload finds them.
    static std::vector<std::string> SoundFiles(const std::string& folder);
    // Decodes one file (or finds it loaded) and keeps it as Preload does; false when it cannot be used.
    static bool PreloadFile(const std::string& path);
    static void ReleasePreloaded();

    const std::string& Name() const { return _name; }  // file name without folder and extension
    const std::string& Path() const { return _path; }
    double Seconds() const;                            // length, 0 when silent

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

private:
    friend class AudioVoice;
    struct Impl;  // the decoded samples; no chunk when silent
    AudioClip(std::string path, std::unique_ptr<Impl> impl);
    std::string _path;
    std::string _name;
    std::unique_ptr<Impl> _impl;
};

}  // namespace platform
