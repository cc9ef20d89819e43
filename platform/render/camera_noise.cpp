/*
 * Drives a noise stage that yields a position and rotation offset for the drawn camera view.
 * Fields that have been read are pushed into the stage, LateUpdate advances it, and a changed
 * offset is reported as motion. The gains are held both here and in the stage, so the setters
 * write both.
 */
#include "platform/render/camera_noise.h"

#include <nlohmann/json.hpp>

#include "platform/app/frame_activity.h"
#include "platform/scene/field_visitor.h"
#include "platform/time/time.h"

namespace platform {

void CameraNoise::SetAmplitudeGain(float gain) {
    _amplitudeGain = gain;
    _stage.SetAmplitudeGain(gain);
}

void CameraNoise::SetFrequencyGain(float gain) {
    _frequencyGain = gain;
    _stage.SetFrequencyGain(gain);
}

void CameraNoise::ApplyFields() {
    NoiseProfile profile;
    for (int axis = 0; axis < 3; ++axis) {
        profile.position[axis] = {_positionAmplitude[axis], _positionFrequency[axis]};
        profile.rotation[axis] = {_rotationAmplitude[axis], _rotationFrequency[axis]};
    }
    _stage.SetProfile(profile);
    _stage.SetAmplitudeGain(_amplitudeGain);
    _stage.SetFrequencyGain(_frequencyGain);
    _stage.SetSeed(_seed);
}

void CameraNoise::LateUpdate() {
    // Advancing comes before Evaluate, so the offset compared and kept below is the one for this
    // frame's time.
    _stage.Advance(static_cast<float>(_useUnscaledTime ? Time::UnscaledDelta() : Time::Delta()));
    // The offset moves the drawn view, not the transform: tell the frame so.
    const NoiseOffset now = _stage.Evaluate();
    if (now.position != _lastOffset.position || now.rotationDegrees != _lastOffset.rotationDegrees)
        FrameActivity::NoteMotion();
    _lastOffset = now;
}

void CameraNoise::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    // The non-const Stage() lets callers change the gains there without touching these fields, so
    // they are fetched back before being written out.
    if (v.GetMode() == FieldVisitor::Mode::Write) {
        _amplitudeGain = _stage.AmplitudeGain();
        _frequencyGain = _stage.FrequencyGain();
    }
    v("_positionAmplitude", _positionAmplitude);
    v("_positionFrequency", _positionFrequency);
    v("_rotationAmplitude", _rotationAmplitude);
    v("_rotationFrequency", _rotationFrequency);
    v("_amplitudeGain", _amplitudeGain);
    v("_frequencyGain", _frequencyGain);
    v("_seed", _seed);
    v("_useUnscaledTime", _useUnscaledTime);
    // Reading has just replaced the fields, and the stage keeps its old settings until they are
    // pushed.
    if (v.GetMode() == FieldVisitor::Mode::Read) ApplyFields();
}

void CameraNoise::DumpState(nlohmann::json& out) const {
    const NoiseOffset offset = _stage.Evaluate();
    out["offsetPosition"] = {offset.position.x, offset.position.y, offset.position.z};
    out["offsetRotation"] = {offset.rotationDegrees.x, offset.rotationDegrees.y, offset.rotationDegrees.z};
}

}  // namespace platform
