#pragma once
// Internal: GLSL ES 3.00 sources of the built-in shaders (the same on Android).
// Vertex inputs: 0 position, 1 normal, 2 uv, 3..6 instance matrix, 7 colour.
namespace platform::render_detail::shader_source {

extern const char* const kMeshVertex;      // lit and unlit meshes, instanced
extern const char* const kLitFragment;
extern const char* const kUnlitFragment;
extern const char* const kGradientFragment;
extern const char* const kShadowVertex;    // depth only, instanced
extern const char* const kShadowFragment;
extern const char* const kParticleVertex;  // world-space quads with colour
extern const char* const kParticleFragment;
extern const char* const kGizmoMeshFragment;  // the "Gizmo" material: _GizmoColor, _GizmoAlpha
extern const char* const kGizmoVertex;     // world-space lines and triangles with colour
extern const char* const kGizmoFragment;
extern const char* const kSpriteVertex;    // screen pixels
extern const char* const kSpriteFragment;

}  // namespace platform::render_detail::shader_source
