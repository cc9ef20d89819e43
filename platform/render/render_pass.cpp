/*
 * Translates pass events to and from text through one name table, falling back to plain integers
 * for values in between.
 */
#include "platform/render/render_pass.h"

#include <charconv>
#include <utility>

namespace platform {

namespace {
// Order matters: RenderPassEventName returns the first match, so the short names must stay above
// their longer aliases. BeforeOpaques is thus always written as "BeforeOpaques".
const std::pair<const char*, RenderPassEvent> kEventNames[] = {
    {"BeforeRendering", RenderPassEvent::BeforeRendering},
    {"BeforeOpaques", RenderPassEvent::BeforeOpaques},
    {"AfterOpaques", RenderPassEvent::AfterOpaques},
    {"BeforeTransparents", RenderPassEvent::BeforeTransparents},
    {"AfterTransparents", RenderPassEvent::AfterTransparents},
    {"AfterRendering", RenderPassEvent::AfterRendering},
    {"BeforeRenderingOpaques", RenderPassEvent::BeforeOpaques},
    {"AfterRenderingOpaques", RenderPassEvent::AfterOpaques},
    {"BeforeRenderingTransparents", RenderPassEvent::BeforeTransparents},
    {"AfterRenderingTransparents", RenderPassEvent::AfterTransparents},
};
}  // namespace

std::optional<RenderPassEvent> ParseRenderPassEvent(std::string_view text) {
    for (const auto& [name, event] : kEventNames)
        if (text == name) return event;
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "260" is accepted, while "260x", "+260" and values too
    // large for int give nullopt.
    if (result.ec == std::errc() && result.ptr == text.data() + text.size() && !text.empty())
        return static_cast<RenderPassEvent>(value);
    return std::nullopt;
}

std::string RenderPassEventName(RenderPassEvent event) {
    for (const auto& [name, value] : kEventNames)
        if (value == event) return name;
    // Gives text that ParseRenderPassEvent reads back to the same value.
    return std::to_string(static_cast<int>(event));
}

}  // namespace platform
