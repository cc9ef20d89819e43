/*
 * Holds the fixed table of built-in shaders with their draw state and property defaults. All()
 * builds it on the first call, and Find and Names walk that same table in order. It does not
 * change afterwards, so a pointer from Find stays valid while the program runs.
 */
#include "platform/render/shader_info.h"

namespace platform {

const std::vector<ShaderInfo>& ShaderLibrary::All() {
    static const std::vector<ShaderInfo> shaders = [] {
        const glm::vec4 white(1.0f);
        // Values are positional, in the order of ShaderInfo's fields: lit, transparent,
        // castsShadows, depthTest, depthWrite, cullBack, passCount. A new bool among them would
        // shift the flags in every entry without a compile error.
        ShaderInfo lit{"Lit", true, false, true, true, true, true, 1,
                       {{"_Color", white}, {"_EmissionColor", glm::vec4(0, 0, 0, 1)}},
                       {{"_Smoothness", 0.3f}, {"_Pattern", 0.0f}}};
        // A copy, so changes to Lit's properties or defaults reach this variant too.
        ShaderInfo litTransparent = lit;
        litTransparent.name = "LitTransparent";
        litTransparent.transparent = true;
        litTransparent.castsShadows = false;
        // With depth writes off, a blended surface does not block later draws that lie behind it.
        litTransparent.depthWrite = false;
        ShaderInfo unlit{"Unlit", false, false, true, true, true, true, 1, {{"_Color", white}}, {}};
        ShaderInfo unlitTransparent = unlit;
        unlitTransparent.name = "UnlitTransparent";
        unlitTransparent.transparent = true;
        unlitTransparent.castsShadows = false;
        unlitTransparent.depthWrite = false;
        ShaderInfo gradient{"Gradient", false, false, false, false, false, false, 1,
                            {{"_TopColor", glm::vec4(0.55f, 0.75f, 0.95f, 1)},
                             {"_BottomColor", glm::vec4(0.95f, 0.85f, 0.75f, 1)}},
                            {{"_Offset", 0.0f}, {"_Exponent", 1.0f}}};
        ShaderInfo particle{"Particle", false, true, false, true, false, false, 1,
                            {{"_Color", white}}, {{"_Softness", 0.0f}}};
        // Unlit and see-through, for copies of meshes shown as debug shapes.
        ShaderInfo gizmo{"Gizmo", false, true, false, true, false, true, 1,
                         {{"_GizmoColor", glm::vec4(1, 1, 1, 1)}}, {{"_GizmoAlpha", 0.5f}}};
        return std::vector<ShaderInfo>{lit, litTransparent, unlit, unlitTransparent, gradient, particle, gizmo};
    }();
    return shaders;
}

const ShaderInfo* ShaderLibrary::Find(std::string_view name) {
    for (const auto& shader : All())
        if (shader.name == name) return &shader;
    return nullptr;
}

std::string ShaderLibrary::Names() {
    std::string out;
    for (const auto& shader : All()) out += (out.empty() ? "" : ", ") + shader.name;
    return out;
}

}  // namespace platform
