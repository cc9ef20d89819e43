/*
 * Converts material references, pass events and clear modes between JSON and their C++ values,
 * reporting input that fits none of the accepted forms as a field error.
 */
#include "platform/render/render_codecs.h"

namespace platform {

void FieldCodec<std::shared_ptr<Material>>::Read(const nlohmann::json& j, std::shared_ptr<Material>& v,
                                                 ReadContext&) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string() && !j.is_object())
        detail::FieldTypeError("a material path or a material object {\"shader\": ...}", j);
    std::string error;
    // The second argument is the path itself for a string, or a fixed label for an inline object,
    // which has no path.
    auto material = Material::FromReference(j, j.is_string() ? j.get<std::string>() : "inline material", error);
    // Throws before v is assigned, so a failed load keeps the previous material.
    if (!material) throw FieldError(error);
    v = std::move(material);
}

nlohmann::json FieldCodec<std::shared_ptr<Material>>::Write(const std::shared_ptr<Material>& v) {
    if (!v) return nullptr;
    // A material with a path is saved as that path, so the file keeps a reference; one without is
    // written out in full.
    if (!v->Path().empty()) return v->Path();
    return v->ToJson();
}

void FieldCodec<RenderPassEvent>::Read(const nlohmann::json& j, RenderPassEvent& v, ReadContext&) {
    std::optional<RenderPassEvent> event;
    if (j.is_string()) event = ParseRenderPassEvent(j.get<std::string>());
    else if (j.is_number_integer()) event = static_cast<RenderPassEvent>(j.get<int>());
    // Relies on FieldTypeError not returning, since event is dereferenced right after.
    if (!event)
        detail::FieldTypeError(
            "a pass event (BeforeRendering, BeforeOpaques, AfterOpaques, BeforeTransparents, "
            "AfterTransparents, AfterRendering) or a number",
            j);
    v = *event;
}

nlohmann::json FieldCodec<RenderPassEvent>::Write(RenderPassEvent v) {
    const std::string name = RenderPassEventName(v);
    // Named events are saved by name. For 260 the name is "260", which starts with a digit, so the
    // number 260 is written instead.
    if (ParseRenderPassEvent(name) && !std::isdigit(static_cast<unsigned char>(name[0]))) return name;
    return static_cast<int>(v);
}

void FieldCodec<ClearMode>::Read(const nlohmann::json& j, ClearMode& v, ReadContext&) {
    const std::string s = j.is_string() ? j.get<std::string>() : "";
    // Both spellings are read, but Write produces "Color" only.
    if (s == "Color" || s == "Colour") v = ClearMode::Color;
    else if (s == "Depth") v = ClearMode::DepthOnly;
    else if (s == "Nothing") v = ClearMode::Nothing;
    else detail::FieldTypeError("\"Color\", \"Depth\" or \"Nothing\"", j);
}

nlohmann::json FieldCodec<ClearMode>::Write(ClearMode v) {
    switch (v) {
        case ClearMode::Color: return "Color";
        case ClearMode::DepthOnly: return "Depth";
        case ClearMode::Nothing: return "Nothing";
    }
    return "Color";
}

}  // namespace platform
