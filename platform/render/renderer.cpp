/*
 * Draws a RenderScene with OpenGL ES 3 by acting as the context a RenderPipeline calls back.
 * RenderCamera() lends the scene and shadow settings to Impl and hands it to the pipeline, whose
 * calls arrive at BeginCamera(), DrawStage(), ExecuteCommandList() and EndCamera(). The shadow
 * stage leaves a depth map and a matrix that the lit program reads, so it has to run before the
 * meshes. Mesh stages sort item indices, upload one instance record for each and draw runs of
 * equal state together. Scratch vectors and counters are shared by the stages and kept between
 * frames.
 */
#include "platform/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "platform/core/leak_check.h"
#include "platform/core/log.h"
#include "platform/render/command_list.h"
#include "platform/render/gl.h"
#include "platform/render/gl_mesh_cache.h"
#include "platform/render/gl_program.h"
#include "platform/render/gizmos.h"
#include "platform/render/gl_shader_sources.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_simulation.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/shader_info.h"
#include "platform/render/shadow_fit.h"

namespace platform {

using namespace render_detail;

namespace {

// The lit program's sampler is pointed at this texture unit once, in Init(). Code that binds the
// shadow map here makes unit 0 active again afterwards.
constexpr GLint kShadowUnit = 1;

// Init() describes this layout to GL by offset, in attribute slots 0, 2, 7, 8 and 9. A change of
// field type or count must be made there too.
struct ParticleVertex {
    glm::vec3 position;
    glm::vec2 uv;
    uint8_t color[4];
    glm::vec4 tint;  // the system's _Color
    float softness;
};

// Uniform locations, looked up once when the program is built.
struct FrameLocations {
    // A location of -1 is silently ignored by glUniform calls, so a program that lacks one of
    // these uniforms needs no special case.
    GLint view = -1, projection = -1, viewport = -1, lightDir = -1, lightColor = -1, ambient = -1,
          cameraPos = -1, shadowMatrix = -1, shadowStrength = -1, shadowSoftness = -1, depthBias = -1,
          normalBias = -1, shadowTexel = -1, lightViewProjection = -1;

    void Resolve(GLuint program) {
        auto at = [&](const char* name) { return glGetUniformLocation(program, name); };
        view = at("uView");
        projection = at("uProjection");
        viewport = at("uViewport");
        lightDir = at("uLightDir");
        lightColor = at("uLightColor");
        ambient = at("uAmbient");
        cameraPos = at("uCameraPos");
        shadowMatrix = at("uShadowMatrix");
        shadowStrength = at("uShadowStrength");
        shadowSoftness = at("uShadowSoftness");
        depthBias = at("uDepthBias");
        normalBias = at("uNormalBias");
        shadowTexel = at("uShadowTexel");
        lightViewProjection = at("uLightViewProjection");
    }
};

// A shader's material properties that stay uniforms (those not carried per instance).
struct MaterialLocations {
    const ShaderInfo* info = nullptr;
    bool perInstance = false;           // its values travel with each instance instead
    std::vector<GLint> colors, floats;  // parallel to info->colors, info->floats

    // Appends to the lists, so it may run only once for an entry; a second run would break their
    // match with the shader's property lists.
    void Resolve(GLuint program) {
        for (const auto& [name, fallback] : info->colors) colors.push_back(glGetUniformLocation(program, name.c_str()));
        for (const auto& [name, fallback] : info->floats) floats.push_back(glGetUniformLocation(program, name.c_str()));
    }
};

// Lit and unlit materials travel with each instance; these shaders read nothing else.
bool InstancedMaterial(const ShaderInfo& info) {
    return info.name == "Lit" || info.name == "LitTransparent" || info.name == "Unlit" ||
           info.name == "UnlitTransparent";
}

// Maps 0..1 to 0..255 with rounding: 0.5 gives 127.5, which becomes 128. The clamp keeps 1.2 at
// 255 where the cast would otherwise wrap.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// The whole text is the key, so a fault met in every frame is logged once, while the same fault on
// another material is still reported.
void WarnOnce(const std::string& message) {
    static std::set<std::string> said;
    if (said.insert(message).second) Log::Warning(message);
}

}  // namespace

struct Renderer::Impl : RenderContext {
    GlProgram lit, unlit, gradient, shadow, particle, gizmoMesh, gizmo;
    FrameLocations litAt, unlitAt, gradientAt, shadowAt, particleAt, gizmoMeshAt, gizmoAt;
    // Filled once in Init(), one entry for each shader in the library, and searched by the address
    // of its ShaderInfo.
    std::vector<MaterialLocations> materialAt;  // by shader
    const ShaderInfo* particleInfo = nullptr;
    GLuint gizmoVao = 0, gizmoVertices = 0;
    GlMeshCache meshes;
    GLuint instanceBuffer = 0;
    GLuint shadowTexture = 0, shadowFramebuffer = 0;
    // Side of the square shadow map in texels. It changes only along with the texture in
    // EnsureShadowMap().
    int shadowResolution = 0;
    GLuint particleVao = 0, particleVertices = 0, particleIndices = 0;
    // Counts quads, not indices: the index buffer holds six times as many entries.
    size_t particleQuadCapacity = 0;
    RenderStats stats;

    // The camera frame in progress.
    const RenderScene* scene = nullptr;
    const ShadowSettings* shadowSettings = nullptr;
    CameraData camera;
    glm::mat4 view{1.0f}, projection{1.0f};
    GLint targetFramebuffer = 0;  // what was bound at set-up: nothing else binds framebuffers
    bool shadowsReady = false;
    glm::mat4 shadowMatrix{1.0f};
    std::vector<InstanceData> instances;
    // Indices into the scene's items in drawing order. The shadow and mesh stages each refill it,
    // and clearing keeps the memory for the next use.
    std::vector<uint32_t> order;
    // Indexed by scene item, not by position in the order list, so the values stay valid while
    // that list is being sorted.
    std::vector<float> depth;
    std::vector<ParticleVertex> particleScratch;
    std::vector<GizmoVertex> gizmoScratch;

    ~Impl() override {
        // Deleting needs a current context. When there is none the GL objects are left alone, and
        // names still 0 are ignored by the delete calls.
        if (!HasCurrentGlContext()) return;
        glDeleteBuffers(1, &instanceBuffer);
        glDeleteTextures(1, &shadowTexture);
        glDeleteFramebuffers(1, &shadowFramebuffer);
        glDeleteVertexArrays(1, &particleVao);
        glDeleteBuffers(1, &particleVertices);
        glDeleteBuffers(1, &particleIndices);
        glDeleteVertexArrays(1, &gizmoVao);
        glDeleteBuffers(1, &gizmoVertices);
    }

    bool Init(std::string& error) {
        using namespace shader_source;
        if (!lit.Build("Lit", kMeshVertex, kLitFragment, error)) return false;
        if (!unlit.Build("Unlit", kMeshVertex, kUnlitFragment, error)) return false;
        if (!gradient.Build("Gradient", kMeshVertex, kGradientFragment, error)) return false;
        if (!shadow.Build("ShadowCaster", kShadowVertex, kShadowFragment, error)) return false;
        if (!particle.Build("Particle", kParticleVertex, kParticleFragment, error)) return false;
        // Locations exist only after linking, so this follows all the Build() calls. The gizmo
        // programs are absent because they are built on demand.
        const std::pair<GlProgram*, FrameLocations*> programs[] = {
            {&lit, &litAt}, {&unlit, &unlitAt}, {&gradient, &gradientAt}, {&shadow, &shadowAt}, {&particle, &particleAt}};
        for (auto [program, at] : programs) at->Resolve(program->Id());
        // glUniform writes to the program in use, so the lit program has to be bound before its
        // sampler is set. The value stays with the program.
        lit.Use();
        glUniform1i(glGetUniformLocation(lit.Id(), "uShadowMap"), kShadowUnit);
        for (const ShaderInfo& info : ShaderLibrary::All()) {
            MaterialLocations& m = materialAt.emplace_back();
            // Keeps the address of the library's own entry, which MaterialLocationsOf() later
            // compares; a copy of the ShaderInfo would not be found.
            m.info = &info;
            m.perInstance = InstancedMaterial(info);
            if (m.perInstance || info.name == "Gizmo") continue;  // the gizmo program's come with it
            m.Resolve(info.name == "Particle" ? particle.Id() : ProgramFor(info)->Id());
        }
        particleInfo = ShaderLibrary::Find("Particle");
        glUseProgram(0);
        // Has to be read before EnsureShadowMap() below, which binds the shadow framebuffer and
        // then returns to this one.
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &targetFramebuffer);
        glGenVertexArrays(1, &gizmoVao);
        glGenBuffers(1, &gizmoVertices);
        glBindVertexArray(gizmoVao);
        glBindBuffer(GL_ARRAY_BUFFER, gizmoVertices);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GizmoVertex),
                              reinterpret_cast<void*>(offsetof(GizmoVertex, position)));
        glEnableVertexAttribArray(7);
        // Normalised bytes: the shader sees 255 as 1.0. The particle colour further down is passed
        // the same way.
        glVertexAttribPointer(7, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GizmoVertex),
                              reinterpret_cast<void*>(offsetof(GizmoVertex, color)));
        glBindVertexArray(0);
        glGenBuffers(1, &instanceBuffer);
        glGenVertexArrays(1, &particleVao);
        glGenBuffers(1, &particleVertices);
        glGenBuffers(1, &particleIndices);
        glBindVertexArray(particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, particleVertices);
        // The element buffer binding is part of the vertex array's state, so it must be made while
        // particleVao is bound. Particles() then needs to bind only the vertex array to get its
        // indices.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIndices);
        const GLsizei stride = sizeof(ParticleVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ParticleVertex, position)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ParticleVertex, uv)));
        glEnableVertexAttribArray(7);
        glVertexAttribPointer(7, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(ParticleVertex, color)));
        glEnableVertexAttribArray(8);
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ParticleVertex, tint)));
        glEnableVertexAttribArray(9);
        glVertexAttribPointer(9, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ParticleVertex, softness)));
        glBindVertexArray(0);
        // A tiny first map gives the lit program a depth texture to sample before any shadow has
        // been drawn, and makes shadowResolution nonzero before SetFrameUniforms() divides by it.
        EnsureShadowMap(16);
        // A failure here leaves the error text empty, which Renderer::Create() replaces with a
        // general message.
        return CheckGlErrors("renderer set-up");
    }

    // --- GL state -----------------------------------------------------------------------

    // Debug drawing only (gizmo shapes, see-through "Gizmo" copies): built at
    // its first use, so a player's session holds two programs fewer.
    bool gizmosTried = false, gizmosBuilt = false;
    bool EnsureGizmoPrograms() {
        // The outcome is remembered either way, so a failed build costs one attempt and one log
        // line, not one for every frame.
        if (gizmosTried) return gizmosBuilt;
        gizmosTried = true;
        const IgnoreLeaksInScope driverSetUp;
        std::string error;
        using namespace shader_source;
        gizmosBuilt = gizmoMesh.Build("Gizmo", kMeshVertex, kGizmoMeshFragment, error) &&
                      gizmo.Build("GizmoShapes", kGizmoVertex, kGizmoFragment, error);
        if (!gizmosBuilt) {
            Log::Error("Renderer: " + error + "; gizmos are not drawn");
            return false;
        }
        gizmoMeshAt.Resolve(gizmoMesh.Id());
        gizmoAt.Resolve(gizmo.Id());
        // Init() passed over this entry because its program did not exist yet; its material
        // locations are filled in now.
        for (MaterialLocations& m : materialAt)
            if (m.info->name == "Gizmo") m.Resolve(gizmoMesh.Id());
        return true;
    }

    // The result is never null: if the gizmo programs cannot be built, the unlit one stands in.
    // Asking for the gizmo shader may compile programs as a side effect.
    GlProgram* ProgramFor(const ShaderInfo& info) {
        if (info.name == "Gradient") return &gradient;
        if (info.name == "Gizmo") return EnsureGizmoPrograms() ? &gizmoMesh : &unlit;
        return info.lit ? &lit : &unlit;
    }

    // Programs are told apart by address, so the argument must be one of the members here.
    // Whatever is not matched gets the unlit locations.
    const FrameLocations& LocationsOf(const GlProgram& program) const {
        if (&program == &lit) return litAt;
        if (&program == &gradient) return gradientAt;
        if (&program == &gizmoMesh) return gizmoMeshAt;
        if (&program == &particle) return particleAt;
        return unlitAt;
    }

    const MaterialLocations& MaterialLocationsOf(const ShaderInfo& info) const {
        for (const auto& m : materialAt)
            if (m.info == &info) return m;
        // A shader that is not in the table gets an empty entry: no uniforms are set for it and
        // its material is not treated as per instance.
        static const MaterialLocations none;
        return none;
    }

    // Sets each switch both on and off, so a draw does not inherit depth, blend or culling state
    // from the one before it.
    static void ApplyState(const ShaderInfo& info) {
        if (info.depthTest) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        glDepthMask(info.depthWrite ? GL_TRUE : GL_FALSE);
        if (info.transparent) {
            glEnable(GL_BLEND);
            // Alpha has its own factors so that the target's coverage is kept: a source alpha of
            // 0.5 over 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.25 + 0.5 =
            // 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glDisable(GL_BLEND);
        }
        if (info.cullBack) glEnable(GL_CULL_FACE);
        else glDisable(GL_CULL_FACE);
    }

    // The program must already be in use. Programs other than lit need only the first three values
    // and leave early.
    void SetFrameUniforms(GlProgram& program, bool receiveShadows) {
        const FrameLocations& at = LocationsOf(program);
        glUniformMatrix4fv(at.view, 1, GL_FALSE, &view[0][0]);
        glUniformMatrix4fv(at.projection, 1, GL_FALSE, &projection[0][0]);
        glUniform2f(at.viewport, camera.view.viewportSize.x, camera.view.viewportSize.y);
        if (&program != &lit) return;
        const auto& light = scene->light;
        // Without a light the colour is zero, which leaves ambient light alone; the direction then
        // only has to be a valid unit vector.
        const glm::vec3 dir = light ? glm::normalize(light->direction) : glm::vec3(0, -1, 0);
        const glm::vec3 color = light ? light->color * light->intensity : glm::vec3(0.0f);
        glUniform3fv(at.lightDir, 1, &dir[0]);
        glUniform3fv(at.lightColor, 1, &color[0]);
        glUniform3fv(at.ambient, 1, &scene->ambient[0]);
        glUniform3fv(at.cameraPos, 1, &camera.view.position[0]);
        glUniformMatrix4fv(at.shadowMatrix, 1, GL_FALSE, &shadowMatrix[0][0]);
        // All three must hold: the object receives shadows, the shadow stage finished for this
        // camera, and there is a light. Otherwise a strength of 0 switches shadows off without a
        // second program.
        const bool shadowed = receiveShadows && shadowsReady && light;
        glUniform1f(at.shadowStrength, shadowed ? light->shadowStrength : 0.0f);
        glUniform1f(at.shadowSoftness, shadowSettings->softness);
        glUniform1f(at.depthBias, shadowSettings->depthBias);
        glUniform1f(at.normalBias, shadowed ? shadowSettings->normalBias : 0.0f);
        // The size of one texel in texture space, used as a step between samples: a map of 1024
        // gives 1/1024.
        glUniform2f(at.shadowTexel, 1.0f / shadowResolution, 1.0f / shadowResolution);
    }

    // The uniforms of shaders whose material is not carried per instance.
    void SetMaterialUniforms(const Material& material, const ShaderInfo& info) const {
        // For per-instance shaders both lists are empty, so the loops do nothing and the call is
        // harmless for any material.
        const MaterialLocations& at = MaterialLocationsOf(info);
        for (size_t i = 0; i < at.colors.size(); ++i) {
            const glm::vec4 c = material.GetColor(info.colors[i].first);
            glUniform4fv(at.colors[i], 1, &c[0]);
        }
        for (size_t i = 0; i < at.floats.size(); ++i) glUniform1f(at.floats[i], material.GetFloat(info.floats[i].first));
    }

    // Packs the values that would otherwise be uniforms, which is what lets objects of different
    // colours share one draw call.
    static InstanceData InstanceOf(const glm::mat4& model, const Material& material) {
        InstanceData d;
        d.model = model;
        d.color = material.GetColor("_Color");
        d.emission = material.GetColor("_EmissionColor");
        d.params = {material.GetFloat("_Smoothness"), material.GetFloat("_Pattern"), 0.0f, 0.0f};
        return d;
    }

    void UploadInstances() {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // Replaces the whole buffer store. Draws already issued keep their old data, so one frame
        // can upload several times.
        glBufferData(GL_ARRAY_BUFFER, instances.size() * sizeof(InstanceData), instances.data(), GL_STREAM_DRAW);
    }

    // Draws `count` instances whose matrices start at `first` in the instance buffer.
    void DrawInstances(const Mesh& mesh, int subMesh, size_t first, int count, bool shadowPass) {
        const GlMesh& gpu = meshes.Get(mesh);
        glBindVertexArray(gpu.vao);
        // OpenGL ES 3.0 has no draw call with a base instance, so the instance attributes are
        // pointed at a byte offset instead: a run starting at 3 begins 3 * sizeof(InstanceData)
        // into the buffer.
        BindInstances(instanceBuffer, first * sizeof(InstanceData));
        const int from = subMesh < 0 ? 0 : subMesh;
        // An index past the end draws nothing: sub-mesh 2 of a mesh that has two gives from = 2
        // and to = 2. A negative index covers them all.
        const int to = subMesh < 0 ? mesh.SubMeshCount() : std::min(subMesh + 1, mesh.SubMeshCount());
        for (int s = from; s < to; ++s) {
            const SubMesh& range = mesh.SubMeshes()[s];
            if (range.indexCount == 0) continue;
            glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
                                    reinterpret_cast<void*>(range.firstIndex * sizeof(uint32_t)), count);
            ++stats.drawCalls;
            if (shadowPass) ++stats.shadowDrawCalls;
            stats.instances += count;
            // Three indices make a triangle, so 36 indices drawn for 10 instances add 120.
            stats.triangles += static_cast<int>(range.indexCount / 3) * count;
        }
    }

    // --- RenderContext --------------------------------------------------------------------

    void BeginCamera(const CameraData& data) override {
        camera = data;
        view = data.WorldToCameraMatrix();
        projection = data.ProjectionMatrix();
        glViewport(0, 0, static_cast<GLsizei>(data.view.viewportSize.x), static_cast<GLsizei>(data.view.viewportSize.y));
        // glClear obeys the scissor box, so one left on by earlier drawing would confine the clear
        // to a part of the screen.
        glDisable(GL_SCISSOR_TEST);
        // The view matrix mirrors z, so outward-wound faces appear clockwise.
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        // The shadow map is fitted to one camera's view, so a second camera may not use the first
        // one's map.
        shadowsReady = false;
    }

    void EndCamera(const CameraData&) override {
        glBindVertexArray(0);
        glDisable(GL_BLEND);
        // Transparent draws can leave depth writes off, and glClear skips the depth buffer while
        // they are off. The other calls here likewise put back state that code outside the camera
        // frame may meet.
        glDepthMask(GL_TRUE);
        glFrontFace(GL_CCW);
        CheckGlErrors("camera frame");
    }

    void DrawStage(RenderStage stage, const CameraData&) override {
        switch (stage) {
            case RenderStage::Clear: Clear(); break;
            case RenderStage::Shadows: Shadows(); break;
            case RenderStage::Opaques: Meshes(false); break;
            case RenderStage::Transparents:
                // Transparent meshes go first, so particles blend over them.
                Meshes(true);
                Particles();
                break;
        }
    }

    void ExecuteCommandList(const CommandList& list) override {
        for (const auto& command : list.Commands()) {
            if (const auto* set = std::get_if<SetViewProjectionCommand>(&command)) {
                // The new matrices stay in force after the list ends, for later stages too, until
                // BeginCamera() sets the camera's own again.
                view = set->view;
                projection = set->projection;
                continue;
            }
            const auto& draw = std::get<DrawMeshCommand>(command);
            // A null shader means the material names one that the library does not know. The draw
            // is skipped with a warning and the rest of the list still runs.
            const ShaderInfo* info = draw.material->Shader();
            if (!info) {
                WarnOnce("Command list '" + list.Name() + "': material '" + draw.material->Name() +
                         "' has unknown shader '" + draw.material->ShaderName() + "'; not drawn");
                continue;
            }
            // Unlike a DrawItem, a command must name one existing sub-mesh, so -1 is refused here.
            // A negative pass is accepted and means all passes.
            if (draw.subMesh < 0 || draw.subMesh >= draw.mesh->SubMeshCount() || draw.pass >= info->passCount) {
                WarnOnce("Command list '" + list.Name() + "': sub-mesh " + std::to_string(draw.subMesh) +
                         " / pass " + std::to_string(draw.pass) + " does not exist on '" + draw.mesh->Name() + "'");
                continue;
            }
            // One record replaces whatever the list held, so each command uploads and draws on its
            // own and commands are not merged.
            instances.assign(1, InstanceOf(draw.matrix, *draw.material));
            UploadInstances();
            GlProgram& program = *ProgramFor(*info);
            const int passes = draw.pass < 0 ? info->passCount : 1;
            for (int p = 0; p < passes; ++p) {
                ApplyState(*info);
                program.Use();
                // Commands always ask to receive shadows, but get them only if the shadow stage
                // has already run for this camera.
                SetFrameUniforms(program, true);
                SetMaterialUniforms(*draw.material, *info);
                DrawInstances(*draw.mesh, draw.subMesh, 0, 1, false);
            }
        }
    }

    // --- Built-in stages ------------------------------------------------------------------

    void Clear() {
        const auto mode = camera.view.clearMode;
        if (mode == ClearMode::Nothing) return;
        // Both masks also govern glClear, so they are opened first; otherwise an earlier draw that
        // closed depth writes would leave old depth behind.
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Depth and stencil are cleared in every mode but Nothing. Without the colour bit, a
        // camera draws over the picture already there, starting from fresh depth.
        GLbitfield bits = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
        if (mode == ClearMode::Color) {
            const glm::vec4& c = camera.view.clearColor;
            glClearColor(c.r, c.g, c.b, c.a);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        glClear(bits);
    }

    static bool Drawable(const DrawItem& item) {
        return item.mesh && item.material && item.material->Shader();
    }

    void EnsureShadowMap(int resolution) {
        // The usual case after the first frame: the size is unchanged and the texture is reused.
        if (resolution == shadowResolution && shadowTexture) return;
        if (shadowTexture) glDeleteTextures(1, &shadowTexture);  // fixed storage is not made again
        if (!shadowFramebuffer) glGenFramebuffers(1, &shadowFramebuffer);
        glGenTextures(1, &shadowTexture);
        glActiveTexture(GL_TEXTURE0 + kShadowUnit);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        // 16 bits hold an orthographic light's depth finer than the bias, in half
        // the memory of 24 (which drivers store in 32); one level, no colour.
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT16, resolution, resolution);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The sampler returns the result of comparing a reference depth with the stored one, not
        // the depth itself, and linear filtering can then blend neighbouring results into a softer
        // edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glActiveTexture(GL_TEXTURE0);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
        const GLenum none = GL_NONE;
        // The framebuffer has no colour attachment, so drawing to and reading from colour are both
        // turned off.
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            WarnOnce("Renderer: the shadow map framebuffer is incomplete; shadows are off");
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(targetFramebuffer));
        shadowResolution = resolution;
    }

    void Shadows() {
        const auto& light = scene->light;
        // Each early return leaves shadowsReady false, so the lit program gets a shadow strength
        // of 0 for this camera.
        if (!light || !light->shadows || !shadowSettings->enabled || light->shadowStrength <= 0.0f) return;
        // Starts inside out, with min above max, so that the first box added sets both ends. If it
        // is still inside out after the loop, nothing casts or receives and the stage stops.
        Bounds bounds{glm::vec3(1e30f), glm::vec3(-1e30f)};
        order.clear();
        for (uint32_t i = 0; i < scene->items.size(); ++i) {
            const DrawItem& item = scene->items[i];
            if (!Drawable(item) || item.material->IsTransparent()) continue;
            // Receivers count toward the bounds even if they cast nothing, because the map has to
            // cover the ground a shadow falls on. Only casters go into the order list.
            if (!item.castShadows && !item.receiveShadows) continue;
            bounds.Encapsulate(item.mesh->LocalBounds().Transformed(item.matrix));
            if (item.castShadows && item.material->Shader()->castsShadows) order.push_back(i);
        }
        if (bounds.min.x > bounds.max.x) return;
        const glm::mat4 lightViewProjection =
            FitLightViewProjection(light->direction, bounds, camera.view, shadowSettings->distance);
        EnsureShadowMap(shadowSettings->resolution);

        // Brings equal mesh and sub-mesh pairs together for instancing. Which mesh comes first
        // does not matter, since only depth is written.
        std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
            const auto& x = scene->items[a];
            const auto& y = scene->items[b];
            return std::tie(x.mesh, x.subMesh) < std::tie(y.mesh, y.subMesh);
        });
        instances.clear();
        // Only the matrix is filled in. Materials play no part here, so objects that look
        // different can still share a call.
        for (uint32_t i : order) instances.push_back({scene->items[i].matrix});

        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
        glViewport(0, 0, shadowResolution, shadowResolution);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);  // thin, one-sided meshes cast from both sides
        glClear(GL_DEPTH_BUFFER_BIT);
        // Pushes the stored depth slightly away from the light, more so on steep faces, so that
        // lit surfaces do not shadow themselves.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        // With receivers but no casters the map is still cleared and marked ready, and it then
        // shadows nothing.
        if (!order.empty()) {
            UploadInstances();
            shadow.Use();
            glUniformMatrix4fv(shadowAt.lightViewProjection, 1, GL_FALSE, &lightViewProjection[0][0]);
            // Walks runs of equal mesh and sub-mesh. For the order A, A, A, B the first run is
            // start 0, end 3 and the second is start 3, end 4: two calls in place of four.
            for (size_t start = 0; start < order.size();) {
                const DrawItem& first = scene->items[order[start]];
                size_t end = start + 1;
                while (end < order.size() && scene->items[order[end]].mesh == first.mesh &&
                       scene->items[order[end]].subMesh == first.subMesh)
                    ++end;
                DrawInstances(*first.mesh, first.subMesh, start, static_cast<int>(end - start), true);
                start = end;
            }
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        // Everything after this draws to the camera's target, so both the framebuffer and the
        // viewport changed for the map are put back.
        glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer);
        glViewport(0, 0, static_cast<GLsizei>(camera.view.viewportSize.x),
                   static_cast<GLsizei>(camera.view.viewportSize.y));
        glActiveTexture(GL_TEXTURE0 + kShadowUnit);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        glActiveTexture(GL_TEXTURE0);
        // Clip space -1..1 to texture space 0..1.
        glm::mat4 bias(0.5f);
        // Together with the 0.5 diagonal this computes x * 0.5 + 0.5 on each axis: -1 becomes 0, 0
        // becomes 0.5 and 1 stays 1. It multiplies from the left because it applies after the
        // light's projection.
        bias[3] = glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
        shadowMatrix = bias * lightViewProjection;
        shadowsReady = true;
    }

    // Runs once for each half of the scene, split by the material's transparency. Both halves
    // share the batching loop and differ only in how they sort.
    void Meshes(bool transparent) {
        order.clear();
        for (uint32_t i = 0; i < scene->items.size(); ++i) {
            const DrawItem& item = scene->items[i];
            if (Drawable(item) && item.material->IsTransparent() == transparent) order.push_back(i);
        }
        if (order.empty()) return;
        // Lit and unlit objects that differ only in material values share a call.
        auto key = [&](uint32_t i) {
            const DrawItem& d = scene->items[i];
            const ShaderInfo* info = d.material->Shader();
            // A null material makes objects with per-instance shaders compare equal whatever their
            // colours. For other shaders the material is set through uniforms, so it has to split
            // the batch.
            const Material* material = MaterialLocationsOf(*info).perInstance ? nullptr : d.material;
            // Whatever is set once for a draw call must be in this key, which is why
            // receiveShadows is part of it. The program comes first, so that sorting keeps program
            // changes few.
            return std::make_tuple(ProgramFor(*info), info, material, d.mesh, d.subMesh, d.receiveShadows);
        };
        if (transparent) {
            // Far to near; equal neighbours still share a draw call.
            const glm::vec3 eye = camera.view.position, forward = camera.view.Forward();
            depth.resize(scene->items.size());
            // Depth is the distance of the object's origin along the view direction, not the
            // straight distance to the eye. Column 3 of the matrix holds that origin.
            for (uint32_t i : order) depth[i] = glm::dot(glm::vec3(scene->items[i].matrix[3]) - eye, forward);
            // The item index breaks ties, which keeps the sort stable without std::stable_sort's buffer.
            std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
                // For depths 2, 9 and 9 at items 0, 1 and 2 the order is 1, 2, 0.
                return depth[a] != depth[b] ? depth[a] > depth[b] : a < b;
            });
        } else {
            std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
                const auto ka = key(a), kb = key(b);
                return ka != kb ? ka < kb : a < b;
            });
        }
        instances.clear();
        // Record k belongs to order[k], so the start of a run below is also its first instance in
        // the buffer.
        for (uint32_t i : order) instances.push_back(InstanceOf(scene->items[i].matrix, *scene->items[i].material));
        UploadInstances();

        // Only neighbours are merged. Opaque items arrive sorted by key, so equal ones always
        // meet; transparent A, B, A from far to near stays three calls, because merging the two As
        // would break the depth order.
        for (size_t start = 0; start < order.size();) {
            const DrawItem& first = scene->items[order[start]];
            size_t end = start + 1;
            while (end < order.size() && key(order[end]) == key(order[start])) ++end;
            const ShaderInfo& info = *first.material->Shader();
            GlProgram& program = *ProgramFor(info);
            ApplyState(info);
            program.Use();
            // The first item speaks for the whole run here: the key guarantees that the others
            // agree on everything set by uniform.
            SetFrameUniforms(program, first.receiveShadows);
            SetMaterialUniforms(*first.material, info);
            DrawInstances(*first.mesh, first.subMesh, start, static_cast<int>(end - start), false);
            start = end;
        }
    }

    void EnsureParticleIndices(size_t quads) {
        if (quads <= particleQuadCapacity) return;
        // At least doubles, so slow growth does not rebuild the buffer each frame: with room for
        // 100 quads, asking for 150 makes 200 and asking for 500 makes 500.
        particleQuadCapacity = std::max(quads, particleQuadCapacity * 2);
        std::vector<uint32_t> indices;
        indices.reserve(particleQuadCapacity * 6);
        for (uint32_t q = 0; q < particleQuadCapacity; ++q) {
            const uint32_t v = q * 4;
            // Two triangles share the diagonal from corner 0 to corner 2; quad 1 has v = 4 and
            // gets 4, 5, 6, 4, 6, 7.
            indices.insert(indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
        }
        // Binding the vertex array also brings back its element buffer, which is the one
        // glBufferData fills here.
        glBindVertexArray(particleVao);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint32_t), indices.data(), GL_STATIC_DRAW);
    }

    // Every system in one call: each vertex carries its system's material values.
    void Particles() {
        static const Material plain("Particle");
        // The first two columns of the camera's world matrix are its right and up axes. Quads
        // built from them always face the camera.
        const glm::mat4 cameraToWorld = glm::inverse(camera.WorldToCameraMatrix());
        const glm::vec3 right = glm::vec3(cameraToWorld[0]);
        const glm::vec3 up = glm::vec3(cameraToWorld[1]);
        particleScratch.clear();
        int count = 0;
        for (const ParticleDraw& draw : scene->particles) {
            if (!draw.simulation || draw.simulation->ParticleCount() == 0) continue;
            const ParticleSimulation& sim = *draw.simulation;
            const Material& material = draw.material ? *draw.material : plain;
            const glm::vec4 tint = material.GetColor("_Color");
            const float softness = material.GetFloat("_Softness");
            for (const Particle& p : sim.Particles()) {
                const glm::vec4 c = sim.ColorOf(p);
                const float half = sim.SizeOf(p) * 0.5f;
                const float angle = glm::radians(p.rotation);
                // Turns the two axes within the screen plane: at 90 degrees r points along up and
                // u along minus right. Both are scaled to half the size because corners are
                // measured from the centre.
                const glm::vec3 r = (right * std::cos(angle) + up * std::sin(angle)) * half;
                const glm::vec3 u = (up * std::cos(angle) - right * std::sin(angle)) * half;
                const glm::vec3 center = sim.WorldPositionOf(p);
                const uint8_t rgba[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
                // The corners go round the quad from lower left, in the order that the index
                // pattern and the uv list expect.
                const glm::vec3 corners[4] = {center - r - u, center + r - u, center + r + u, center - r + u};
                const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                for (int k = 0; k < 4; ++k)
                    particleScratch.push_back({corners[k], uvs[k], {rgba[0], rgba[1], rgba[2], rgba[3]}, tint, softness});
            }
            count += static_cast<int>(sim.Particles().size());
            stats.particles += sim.ParticleCount();
            stats.triangles += sim.ParticleCount() * 2;
        }
        // Covers both a scene without systems and one whose systems are all empty; no GL state has
        // been touched by then.
        if (count == 0) return;
        EnsureParticleIndices(static_cast<size_t>(count));
        glBindVertexArray(particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, particleVertices);
        glBufferData(GL_ARRAY_BUFFER, particleScratch.size() * sizeof(ParticleVertex), particleScratch.data(),
                     GL_STREAM_DRAW);
        ApplyState(*particleInfo);
        particle.Use();
        glUniformMatrix4fv(particleAt.view, 1, GL_FALSE, &view[0][0]);
        glUniformMatrix4fv(particleAt.projection, 1, GL_FALSE, &projection[0][0]);
        // The indices start at 0 in the bound element buffer, six for each quad, so the vertices
        // must have been written four to a particle without gaps.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
    }
};

Renderer::Renderer() : _impl(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::Create() {
    // The context must be current on the calling thread, since all the set-up below issues GL
    // calls at once.
    if (!HasCurrentGlContext()) {
        Log::Error("Renderer: no OpenGL ES context is current; create a GlContext first");
        return nullptr;
    }
    const IgnoreLeaksInScope driverSetUp;  // shader compiles keep driver memory until exit
    std::unique_ptr<Renderer> renderer(new Renderer());
    std::string error;
    if (!renderer->_impl->Init(error)) {
        Log::Error("Renderer: " + (error.empty() ? std::string("GL set-up failed") : error));
        // The half-built renderer is destroyed on return, and its destructor deletes whatever GL
        // objects were already made.
        return nullptr;
    }
    return renderer;
}

void Renderer::RenderCamera(const RenderScene& scene, const CameraData& camera, RenderPipeline& pipeline,
                            const std::vector<RenderPass*>& extraPasses) {
    // These pointers are borrowed, so the scene and the pipeline must stay alive and unchanged
    // until the pipeline call returns.
    _impl->scene = &scene;
    _impl->shadowSettings = &pipeline.Shadows();
    pipeline.RenderCamera(*_impl, camera, extraPasses);
    _impl->meshes.EndFrame();
    _impl->scene = nullptr;
}

// Stands apart from the pipeline: it takes its matrices and viewport from the given camera and
// sets the GL state it needs itself. With no shapes it returns before the gizmo programs are ever
// built.
void Renderer::DrawGizmos(const CameraData& camera) {
    Impl& r = *_impl;
    const auto& triangles = Gizmos::Triangles();
    const auto& lines = Gizmos::Lines();
    if (triangles.empty() && lines.empty()) return;
    // One buffer: triangles, then lines; one draw call each.
    std::vector<GizmoVertex>& all = r.gizmoScratch;
    all.assign(triangles.begin(), triangles.end());
    all.insert(all.end(), lines.begin(), lines.end());
    const glm::mat4 view = camera.WorldToCameraMatrix(), projection = camera.ProjectionMatrix();
    glViewport(0, 0, static_cast<GLsizei>(camera.view.viewportSize.x), static_cast<GLsizei>(camera.view.viewportSize.y));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Shapes are tested against the scene's depth but do not write their own, so solid objects
    // hide them while they do not hide each other.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    if (!r.EnsureGizmoPrograms()) return;
    r.gizmo.Use();
    glUniformMatrix4fv(r.gizmoAt.view, 1, GL_FALSE, &view[0][0]);
    glUniformMatrix4fv(r.gizmoAt.projection, 1, GL_FALSE, &projection[0][0]);
    glBindVertexArray(r.gizmoVao);
    glBindBuffer(GL_ARRAY_BUFFER, r.gizmoVertices);
    glBufferData(GL_ARRAY_BUFFER, all.size() * sizeof(GizmoVertex), all.data(), GL_STREAM_DRAW);
    if (!triangles.empty()) {
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size()));
        ++r.stats.drawCalls;
        ++r.stats.gizmoDrawCalls;
    }
    if (!lines.empty()) {
        // Lines begin right after the triangle vertices: with 6 of those and 4 line vertices, the
        // call starts at 6 and draws 4.
        glDrawArrays(GL_LINES, static_cast<GLint>(triangles.size()), static_cast<GLsizei>(lines.size()));
        ++r.stats.drawCalls;
        ++r.stats.gizmoDrawCalls;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // Depth writes are opened again so that the next clear of the depth buffer takes effect.
    glDepthMask(GL_TRUE);
    CheckGlErrors("gizmos");
}

const RenderStats& Renderer::Stats() const { return _impl->stats; }
// The counters grow over all cameras and gizmos until this is called, so the caller decides where
// a frame begins.
void Renderer::ResetStats() { _impl->stats = {}; }

}  // namespace platform
