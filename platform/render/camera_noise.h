#pragma once
// CameraNoise component: Perlin shake for the Camera on the same object. It
// offsets only the rendered view; the transform (and gameplay) never moves.
//   noise->SetAmplitudeGain(intensity);   // 0 = still
// Scene fields (per axis x, y, z): _positionAmplitude (m), _positionFrequency (Hz),
// _rotationAmplitude (degrees), _rotationFrequency (Hz); _amplitudeGain,
// _frequencyGain, _seed, _useUnscaledTime.
#include "platform/core/component.h"
#include "platform/render/noise_stage.h"

namespace platform {

class CameraNoise : public Component {
public:
    float AmplitudeGain() const { return _stage.AmplitudeGain(); }
    void SetAmplitudeGain(float gain);
    float FrequencyGain() const { return _stage.FrequencyGain(); }
    void SetFrequencyGain(float gain);
    const NoiseStage& Stage() const { return _stage; }
    NoiseStage& Stage() { return _stage; }
    // The current offset of the rendered view, in the camera's frame.
    NoiseOffset CurrentOffset() const { return _stage.Evaluate(); }

    void Awake() override { ApplyFields(); }
    void LateUpdate() override;
    void VisitFields(FieldVisitor& v) override;
    void DumpState(nlohmann::json& out) const override;

private:
    void ApplyFields();

    glm::vec3 _positionAmplitude{0.0f};
    glm::vec3 _positionFrequency{1.0f};
    glm::vec3 _rotationAmplitude{0.0f};
    glm::vec3 _rotationFrequency{1.0f};
    float _amplitudeGain = 1.0f;
    float _frequencyGain = 1.0f;
    int _seed = 0;
    bool _useUnscaledTime = false;
    NoiseStage _stage;
    NoiseOffset _lastOffset;
};

}  // namespace platform
