#pragma once
// What the renderer's built-in shaders are and which properties they read.
// Materials name a shader; properties a shader does not read are kept but unused.
//   Lit               _Color, _Smoothness (0..1), _EmissionColor   opaque, casts shadows
//   LitTransparent    same, alpha from _Color.a                    sorted back to front
//   Unlit             _Color                                       opaque
//   UnlitTransparent  _Color                                       sorted back to front
//   Gradient          _TopColor, _BottomColor, _Offset, _Exponent  no depth: a background
//   Particle          _Color (times each particle's colour), _Softness (0 square .. 1 round)
//   Gizmo             _GizmoColor, _GizmoAlpha (times its alpha)       unlit, sorted back to front
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

struct ShaderInfo {
    std::string name;
    bool lit = false;
    bool transparent = false;  // alpha-blended, drawn after opaques, back to front
    bool castsShadows = false;
    bool depthTest = true;
    bool depthWrite = true;
    bool cullBack = true;
    int passCount = 1;
    std::vector<std::pair<std::string, glm::vec4>> colors;  // property name, default
    std::vector<std::pair<std::string, float>> floats;
};

class ShaderLibrary {
public:
    // A built-in shader by exact name; nullptr when unknown.
    static const ShaderInfo* Find(std::string_view name);
    static const std::vector<ShaderInfo>& All();
    // "Lit, LitTransparent, ..." for error messages.
    static std::string Names();
};

}  // namespace platform
