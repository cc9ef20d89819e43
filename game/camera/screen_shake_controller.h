#pragma once
// ScreenShakeController: impacts raise a shake intensity in [0, 1] that decays
// every frame; the intensity, through _shakeCurve and times _maxIntensity,
// drives the amplitude gain of the noise stage on _cam. The player's
// screen-shake setting switches impacts off.
// Scene fields: _cam (the camera whose CameraNoise is driven), _shakeCurve,
// _decreaseCurve (decay per second at an intensity), _increaseCurve (rise per
// impact at an intensity), _maxIntensity (gain at an amplitude factor of 1).
//   if (auto* shake = ScreenShakeController::Instance()) shake->Impact();
#include "platform/core/ref.h"
#include "platform/curve/curve.h"
#include "toolkit/core/singleton.h"

namespace platform {
class Camera;
class CameraNoise;
}  // namespace platform

class ScreenShakeController : public Orvane::Core::Singleton<ScreenShakeController> {
public:
    // Adds one impact (nothing while the screen-shake setting is off or the shake is full).
    void Impact();
    // The amplitude gain for the current intensity.
    float RealIntensity() const;
    float CurrentIntensity() const { return _currentIntensity; }

    void Start() override;
    void Update() override;
    void VisitFields(platform::FieldVisitor& v) override;
    void DumpState(nlohmann::json& out) const override;

private:
    platform::Ref<platform::Camera> _cam;
    platform::Curve _shakeCurve;
    platform::Curve _decreaseCurve;
    platform::Curve _increaseCurve;
    float _maxIntensity = 0.0f;
    float _currentIntensity = 0.0f;
    platform::Ref<platform::CameraNoise> _noise;
};

// One shake impact, when a controller is loaded; level objects and the ball call this.
void RequestScreenShake();
