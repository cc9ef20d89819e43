/*
 * Turns the noise clock into a small camera offset: Evaluate samples six channels, and Apply adds
 * the result to a copy of the view. Evaluating does not advance the clock, so repeated calls at
 * one time agree.
 */
#include "platform/render/noise_stage.h"

#include <stb_perlin.h>

namespace platform {

glm::quat NoiseOffset::Rotation() const { return glm::quat(glm::radians(rotationDegrees)); }

NoiseOffset NoiseStage::Evaluate() const {
    NoiseOffset offset;
    if (_amplitudeGain == 0.0f) return offset;
    // Each channel samples its own line through the noise field, so axes are uncorrelated.
    auto sample = [&](const NoiseChannel& channel, int index) {
        if (channel.amplitude == 0.0f) return 0.0f;
        const float x = _time * channel.frequency;
        // Rotation about x has index 3; with seed 2 it samples y = 69.24 + 7.4 = 76.64 and z =
        // 15.39.
        const float y = 17.31f * static_cast<float>(index + 1) + 3.7f * static_cast<float>(_seed);
        const float z = 5.13f * static_cast<float>(index);
        return stb_perlin_noise3(x, y, z, 0, 0, 0) * channel.amplitude * _amplitudeGain;
    };
    for (int axis = 0; axis < 3; ++axis) {
        offset.position[axis] = sample(_profile.position[axis], axis);
        offset.rotationDegrees[axis] = sample(_profile.rotation[axis], axis + 3);
    }
    return offset;
}

CameraView NoiseStage::Apply(const CameraView& view) const {
    const NoiseOffset offset = Evaluate();
    CameraView shaken = view;
    shaken.position += view.rotation * offset.position;
    // Multiplying on the right turns the view about its own axes; normalizing removes rounding
    // error from the product.
    shaken.rotation = glm::normalize(view.rotation * offset.Rotation());
    return shaken;
}

}  // namespace platform
