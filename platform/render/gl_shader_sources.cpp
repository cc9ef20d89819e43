/*
 * Holds the GLSL ES 3.00 sources of the built-in shaders as string constants, to be paired into
 * programs. What a fragment shader reads must be written by its vertex shader under the same name,
 * type and flat qualifier, or the link fails; an output nobody reads is fine. Meshes get their
 * matrix and material per instance, while gizmo, particle and sprite vertices arrive already
 * placed. Each raw string opens directly with #version, because GLSL allows nothing but blanks and
 * comments before it.
 */
#include "platform/render/gl_shader_sources.h"

namespace platform::render_detail::shader_source {

// The mat4 at location 3 fills locations 3 to 6. Normals use the inverse transpose so that uneven
// scale keeps them perpendicular: under scale (2, 1, 1), normal (1, 1, 0) becomes (0.5, 1, 0)
// before normalizing. The shadow lookup starts uNormalBias world units off the surface along the
// normal, which keeps a surface from shadowing itself; gl_Position and vWorldPos stay unshifted.
const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
// The material per instance: _Color, _EmissionColor, (_Smoothness, _Pattern).
layout(location = 8) in vec4 aColor;
layout(location = 9) in vec4 aEmission;
layout(location = 10) in vec4 aParams;
uniform mat4 uView;
uniform mat4 uProjection;
uniform mat4 uShadowMatrix;
uniform float uNormalBias;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vShadowPos;
flat out vec4 vColor;
flat out vec4 vEmission;
flat out vec2 vParams;
void main() {
    vColor = aColor;
    vEmission = aEmission;
    vParams = aParams.xy;
    vec4 world = aModel * vec4(aPosition, 1.0);
    vec3 n = normalize(transpose(inverse(mat3(aModel))) * aNormal);
    vWorldPos = world.xyz;
    vNormal = n;
    vUv = aUv;
    vShadowPos = uShadowMatrix * vec4(world.xyz + n * uNormalBias, 1.0);
    gl_Position = uProjection * uView * world;
}
)";

// uLightDir is the way the light travels, hence the minus. Points outside the shadow map count as
// lit, and faces turned away skip the lookup. With 3 of 9 taps lit and strength 0.5, the factor is
// mix(1, 0.333, 0.5) = 0.667. The specular exponent runs from 2 at smoothness 0, where the
// highlight is also multiplied away, through 64 at 0.5 to 2048 at 1. _Pattern is a float, so it is
// compared at halves; a full mark darkens to 0.6, a stripe to 0.72. Emission is added last,
// untouched by light, shadow or pattern.
const char* const kLitFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadowPos;
flat in vec4 vColor;
flat in vec4 vEmission;
flat in vec2 vParams;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowSoftness;
uniform float uDepthBias;
uniform vec2 uShadowTexel;
out vec4 fragColor;

float ShadowFactor() {
    if (uShadowStrength <= 0.0) return 1.0;
    vec3 p = vShadowPos.xyz / vShadowPos.w;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    // 3 x 3 taps of the hardware 2 x 2 filter: soft edges for a few samples.
    vec2 stepSize = uShadowTexel * uShadowSoftness;
    float lit = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            lit += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * stepSize, p.z - uDepthBias));
    return mix(1.0, lit / 9.0, uShadowStrength);
}

// A second cue besides colour, so colour-blind players can tell blocks apart:
// 1 diagonal stripes, 2 dots, 3 a frame only; every pattern frames the faces.
float PatternShade() {
    float _Pattern = vParams.y;
    if (_Pattern < 0.5) return 1.0;
    float edge = min(min(vUv.x, 1.0 - vUv.x), min(vUv.y, 1.0 - vUv.y));
    float mark = 1.0 - smoothstep(0.05, 0.08, edge);
    if (_Pattern < 1.5) mark = max(mark, 0.7 * step(0.5, fract((vUv.x + vUv.y) * 2.5)));
    else if (_Pattern < 2.5) mark = max(mark, 0.8 * (1.0 - smoothstep(0.13, 0.17, length(fract(vUv * 3.0) - 0.5))));
    return 1.0 - 0.4 * mark;
}

void main() {
    vec4 _Color = vColor;
    vec3 _EmissionColor = vEmission.rgb;
    float _Smoothness = vParams.x;
    vec3 n = normalize(vNormal);
    vec3 l = -uLightDir;
    float diffuse = max(dot(n, l), 0.0);
    float shadow = diffuse > 0.0 ? ShadowFactor() : 1.0;
    vec3 v = normalize(uCameraPos - vWorldPos);
    vec3 h = normalize(l + v);
    float power = exp2(10.0 * _Smoothness + 1.0);
    float specular = pow(max(dot(n, h), 0.0), power) * _Smoothness * diffuse;
    vec3 color = _Color.rgb * PatternShade() * (uAmbient + uLightColor * diffuse * shadow)
               + uLightColor * specular * shadow + _EmissionColor;
    fragColor = vec4(color, _Color.a);
}
)";

// Fits kMeshVertex, whose vColor is flat too. It ignores the other outputs, so light, shadow and
// emission have no effect here.
const char* const kUnlitFragment = R"(#version 300 es
precision mediump float;
flat in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// gl_FragCoord.y counts from the bottom, so t = 0 is the bottom colour. Near row 250 of 1000 with
// offset 0.25, t is 0.5, and exponent 2 makes it 0.25: a quarter of the way to the top colour. The
// two max calls prevent a division by zero and pow(0, 0), which GLSL leaves undefined.
const char* const kGradientFragment = R"(#version 300 es
precision mediump float;
uniform vec4 _TopColor;
uniform vec4 _BottomColor;
uniform float _Offset;
uniform float _Exponent;
uniform vec2 uViewport;
out vec4 fragColor;
void main() {
    float t = clamp(gl_FragCoord.y / max(uViewport.y, 1.0) + _Offset, 0.0, 1.0);
    t = pow(t, max(_Exponent, 0.001));
    fragColor = mix(_BottomColor, _TopColor, t);
}
)";

// Uses the same locations for position and matrix as kMeshVertex, so a mesh's vertex array and
// instance data serve both passes.
const char* const kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * aModel * vec4(aPosition, 1.0); }
)";

// Empty because depth is written without the shader's help, but an OpenGL ES program still needs a
// fragment stage to draw.
const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Takes no inputs, so it puts no demands on the vertex shader's outputs. The two alphas multiply:
// 0.5 and 0.5 give 0.25.
const char* const kGizmoMeshFragment = R"(#version 300 es
precision mediump float;
uniform vec4 _GizmoColor;
uniform float _GizmoAlpha;
out vec4 fragColor;
void main() { fragColor = vec4(_GizmoColor.rgb, _GizmoColor.a * _GizmoAlpha); }
)";

// There is no model matrix, so positions must already be in world space.
const char* const kGizmoVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 7) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uProjection * uView * vec4(aPosition, 1.0);
}
)";

// vColor is smooth here and blends between vertices; kUnlitFragment declares it flat, so the two
// cannot be swapped.
const char* const kGizmoFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Tint and softness are vertex inputs rather than uniforms, so all vertices of one quad must carry
// equal values: flat takes them from a single vertex. Locations 8 and 9 mean something else in
// kMeshVertex, and 9 is one float here.
const char* const kParticleVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 7) in vec4 aColor;
// The system's material: _Color and _Softness, so every system draws in one call.
layout(location = 8) in vec4 aTint;
layout(location = 9) in float aSoftness;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vTint;
flat out float vSoftness;
void main() {
    vUv = aUv;
    vColor = aColor;
    vTint = aTint;
    vSoftness = aSoftness;
    gl_Position = uProjection * uView * vec4(aPosition, 1.0);
}
)";

const char* const kParticleFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
flat in vec4 vTint;
flat in float vSoftness;
out vec4 fragColor;
void main() {
    vec4 _Color = vTint;
    float _Softness = vSoftness;
    float mask = 1.0;
    if (_Softness > 0.0) {
        float d = length(vUv * 2.0 - 1.0);
        mask = 1.0 - smoothstep(1.0 - _Softness, 1.0, d);
    }
    vec4 c = vColor * _Color;
    fragColor = vec4(c.rgb, c.a * mask);
}
)";

// Pixels count from the bottom left: on a 540x960 screen (0, 0) lands at (-1, -1) and (270, 480)
// in the centre. The third uv component carries the texture layer.
const char* const kSpriteVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 2) in vec3 aUv;
layout(location = 7) in vec4 aColor;
uniform vec2 uScreen;
out vec3 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Alpha layers are stored as -1 - layer, so layer 0 can be negative too: -1 reads layer 0 and -3
// reads layer 2. Such a texel is white with the red channel as its alpha, so the vertex colour
// alone gives a glyph its colour.
const char* const kSpriteFragment = R"(#version 300 es
precision mediump float;
precision mediump sampler2DArray;
// Atlas coordinates need more than half floats on a 2048 page.
in highp vec3 vUv;
in vec4 vColor;
uniform sampler2DArray uTexture;
uniform sampler2DArray uAlpha;  // alpha-only pages (glyphs): a negative layer picks it
out vec4 fragColor;
void main() {
    vec4 texel = vUv.z < 0.0 ? vec4(1.0, 1.0, 1.0, texture(uAlpha, vec3(vUv.xy, -1.0 - vUv.z)).r)
                             : texture(uTexture, vUv);
    fragColor = texel * vColor;
}
)";

}  // namespace platform::render_detail::shader_source
