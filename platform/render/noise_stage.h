#pragma once
// Perlin camera noise: per-axis position (metres) and rotation (degrees)
// channels, scaled by an amplitude gain and sped up by a frequency gain. It
// only offsets the rendered view; the camera's transform never moves.
//   stage.Advance(dt);  CameraView shaken = stage.Apply(view);
#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/camera_view.h"

namespace platform {

struct NoiseChannel {
    float amplitude = 0.0f;
    float frequency = 1.0f;  // cycles per second at frequency gain 1
};

struct NoiseProfile {
    std::array<NoiseChannel, 3> position{};  // camera-local x, y, z
    std::array<NoiseChannel, 3> rotation{};  // pitch (x), yaw (y), roll (z)
};

struct NoiseOffset {
    glm::vec3 position{0.0f};         // camera-local metres
    glm::vec3 rotationDegrees{0.0f};  // camera-local Euler angles
    glm::quat Rotation() const;
};

class NoiseStage {
public:
    const NoiseProfile& Profile() const { return _profile; }
    void SetProfile(const NoiseProfile& profile) { _profile = profile; }
    float AmplitudeGain() const { return _amplitudeGain; }
    void SetAmplitudeGain(float gain) { _amplitudeGain = gain; }
    float FrequencyGain() const { return _frequencyGain; }
    void SetFrequencyGain(float gain) { _frequencyGain = gain; }
    void SetSeed(int seed) { _seed = seed; }

    // Moves the noise clock on by dt x frequency gain (changing the gain never jumps).
    void Advance(float dt) { _time += dt * _frequencyGain; }
    float Time() const { return _time; }
    void SetTime(float time) { _time = time; }

    // The offset now; zero when the amplitude gain is 0.
    NoiseOffset Evaluate() const;
    // `view` with the offset applied in its own frame.
    CameraView Apply(const CameraView& view) const;

private:
    NoiseProfile _profile;
    float _amplitudeGain = 1.0f;
    float _frequencyGain = 1.0f;
    float _time = 0.0f;
    int _seed = 0;
};

}  // namespace platform
