#pragma once
// DirectionalLight component: the scene's sun, shining along its transform's
// +Z, with soft shadows and the ambient light. The first enabled one is used.
// Scene fields: _color, _intensity, _shadows, _shadowStrength (0..1), _ambientColor.
#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/render/render_scene.h"

namespace platform {

class DirectionalLight : public Component {
public:
    // The light the renderer uses: the first enabled one, or nullptr.
    static DirectionalLight* Active();

    const Color& LightColor() const { return _color; }
    void SetLightColor(const Color& color) { _color = color; }
    float Intensity() const { return _intensity; }
    void SetIntensity(float intensity) { _intensity = intensity; }
    bool Shadows() const { return _shadows; }
    void SetShadows(bool shadows) { _shadows = shadows; }
    float ShadowStrength() const { return _shadowStrength; }
    void SetShadowStrength(float strength) { _shadowStrength = strength; }
    const Color& AmbientColor() const { return _ambientColor; }
    void SetAmbientColor(const Color& color) { _ambientColor = color; }

    DirectionalLightData Data() const;  // direction from the transform

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;

private:
    Color _color{1.0f, 0.96f, 0.9f, 1.0f};
    float _intensity = 1.0f;
    bool _shadows = true;
    float _shadowStrength = 0.8f;
    Color _ambientColor{0.35f, 0.38f, 0.45f, 1.0f};
};

}  // namespace platform
