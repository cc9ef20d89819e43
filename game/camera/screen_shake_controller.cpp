/*
 * Keeps one shake intensity that Impact raises and Update lowers, then passes it through
 * RealIntensity to the CameraNoise that Start looked up. Other code enters through
 * RequestScreenShake, which does nothing without a controller.
 */
#include "game/camera/screen_shake_controller.h"

#include <algorithm>

#include "game/settings/screen_shake_settings.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/curve/curve_field.h"
#include "platform/render/camera.h"
#include "platform/render/camera_noise.h"
#include "platform/scene/field_visitor.h"
#include "platform/time/time.h"

using namespace platform;

void ScreenShakeController::Start() {
    if (_cam) _noise = _cam->GetGameObject().GetComponent<CameraNoise>();
    if (!_noise)
        Log::Warning("ScreenShakeController on '" + GetGameObject().HierarchyPath() +
                     "' finds no CameraNoise on its _cam; impacts will not move the view");
}

void ScreenShakeController::Impact() {
    // Switching the setting off blocks new impacts only; a shake already running still decays in
    // Update.
    if (!ScreenShakeSettings::ENABLED) return;
    if (_currentIntensity >= 1.0f) return;
    // The curve is read at the current intensity, not at a time: at 0.4 a rise of 0.3 gives 0.7,
    // and the next impact reads the curve at 0.7.
    _currentIntensity = std::min(1.0f, _currentIntensity + _increaseCurve.Evaluate(_currentIntensity));
}

float ScreenShakeController::RealIntensity() const { return _shakeCurve.Evaluate(_currentIntensity) * _maxIntensity; }

void ScreenShakeController::Update() {
    // The frame that brings the intensity down to 0 still sets the gain below; later frames stop
    // here.
    if (_currentIntensity <= 0.0f) return;  // the gain keeps its last value
    const float decay = _decreaseCurve.Evaluate(_currentIntensity) * static_cast<float>(Time::Delta());
    _currentIntensity = std::max(0.0f, _currentIntensity - decay);
    if (_noise) _noise->SetAmplitudeGain(RealIntensity());
}

void ScreenShakeController::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v("_cam", _cam);
    v("_shakeCurve", _shakeCurve);
    v("_decreaseCurve", _decreaseCurve);
    v("_increaseCurve", _increaseCurve);
    v("_maxIntensity", _maxIntensity);
}

void ScreenShakeController::DumpState(nlohmann::json& out) const {
    out["currentIntensity"] = _currentIntensity;
    out["realIntensity"] = RealIntensity();
}

void RequestScreenShake() {
    if (auto* shake = ScreenShakeController::Instance()) shake->Impact();
}
