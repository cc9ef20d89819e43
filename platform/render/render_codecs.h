#pragma once
// How render types are written in scene and settings files:
//   material   "assets/materials/red.json" (shared asset), an inline object
//              {"shader": "Lit", "colors": {...}, "floats": {...}}, or null
//   pass event "BeforeOpaques" (any RenderPassEvent name) or a number
//   clear mode "Color", "Depth" or "Nothing"
#include <memory>

#include "platform/render/camera_view.h"
#include "platform/render/material.h"
#include "platform/render/render_pass.h"
#include "platform/scene/field_visitor.h"

namespace platform {

template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<Material>& v, ReadContext& ctx);
    static nlohmann::json Write(const std::shared_ptr<Material>& v);
};

template <>
struct FieldCodec<RenderPassEvent> {
    static void Read(const nlohmann::json& j, RenderPassEvent& v, ReadContext& ctx);
    static nlohmann::json Write(RenderPassEvent v);
};

template <>
struct FieldCodec<ClearMode> {
    static void Read(const nlohmann::json& j, ClearMode& v, ReadContext& ctx);
    static nlohmann::json Write(ClearMode v);
};

}  // namespace platform
