/*
 * Tracks the enabled directional lights and packs one light's settings for the renderer. OnEnable
 * appends to a shared list and OnDisable removes from it, so the front is the light that has been
 * enabled longest; one switched off and on again goes to the back.
 */
#include "platform/render/directional_light.h"

#include <algorithm>

#include "platform/core/transform.h"
#include "platform/scene/field_visitor.h"

namespace platform {

namespace {
std::vector<DirectionalLight*>& Live() {
    static std::vector<DirectionalLight*> lights;
    return lights;
}
}  // namespace

DirectionalLight* DirectionalLight::Active() { return Live().empty() ? nullptr : Live().front(); }

void DirectionalLight::OnEnable() {
    auto& list = Live();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void DirectionalLight::OnDisable() { std::erase(Live(), this); }

DirectionalLightData DirectionalLight::Data() const {
    DirectionalLightData data;
    data.direction = GetTransform().Forward();
    data.color = glm::vec3(_color.r, _color.g, _color.b);
    data.intensity = _intensity;
    data.shadows = _shadows;
    // The setter and the scene field accept any number, so the range is enforced here: 1.5 is
    // passed on as 1.
    data.shadowStrength = std::clamp(_shadowStrength, 0.0f, 1.0f);
    return data;
}

void DirectionalLight::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v("_color", _color);
    v("_intensity", _intensity);
    v("_shadows", _shadows);
    v("_shadowStrength", _shadowStrength);
    v("_ambientColor", _ambientColor);
}

}  // namespace platform
