#pragma once
// BackgroundRenderSettings: where in a camera's frame the background is drawn
// and with which material. Written in assets/settings/renderer.json:
//   {"type": "BackgroundRenderFeature", "settings": {"_renderPassEvent": "BeforeOpaques",
//    "_material": {"shader": "Gradient", "colors": {"_TopColor": [...], "_BottomColor": [...]}}}}
#include <memory>

#include "platform/render/material.h"
#include "platform/render/render_codecs.h"
#include "platform/render/render_pass.h"
#include "platform/scene/field_visitor.h"

struct BackgroundRenderSettings {
    platform::RenderPassEvent _renderPassEvent = platform::RenderPassEvent::BeforeOpaques;
    std::shared_ptr<platform::Material> _material;  // null: the pass draws nothing

    void VisitFields(platform::FieldVisitor& v) {
        v("_renderPassEvent", _renderPassEvent);
        v("_material", _material);
    }
};
