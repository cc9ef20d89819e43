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

constexpr GLint kShadowUnit = 1;

struct ParticleVertex {
    glm::vec3 position;
    glm::vec2 uv;
    uint8_t color[4];
};

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

void WarnOnce(const std::string& message) {
    static std::set<std::string> said;
    if (said.insert(message).second) Log::Warning(message);
}

}  // namespace

struct Renderer::Impl : RenderContext {
    GlProgram lit, unlit, gradient, shadow, particle, gizmoMesh, gizmo;
    GLuint gizmoVao = 0, gizmoVertices = 0;
    GlMeshCache meshes;
    GLuint instanceBuffer = 0;
    GLuint shadowTexture = 0, shadowFramebuffer = 0;
    int shadowResolution = 0;
    GLuint particleVao = 0, particleVertices = 0, particleIndices = 0;
    size_t particleQuadCapacity = 0;
    RenderStats stats;

    // The camera frame in progress.
    const RenderScene* scene = nullptr;
    const ShadowSettings* shadowSettings = nullptr;
    CameraData camera;
    glm::mat4 view{1.0f}, projection{1.0f};
    GLint targetFramebuffer = 0;
    bool shadowsReady = false;
    glm::mat4 shadowMatrix{1.0f};
    std::vector<glm::mat4> matrices;
    std::vector<uint32_t> order;
    std::vector<ParticleVertex> particleScratch;
    std::vector<GizmoVertex> gizmoScratch;

    ~Impl() override {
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
        if (!gizmoMesh.Build("Gizmo", kMeshVertex, kGizmoMeshFragment, error)) return false;
        if (!gizmo.Build("GizmoShapes", kGizmoVertex, kGizmoFragment, error)) return false;
        glGenVertexArrays(1, &gizmoVao);
        glGenBuffers(1, &gizmoVertices);
        glBindVertexArray(gizmoVao);
        glBindBuffer(GL_ARRAY_BUFFER, gizmoVertices);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GizmoVertex),
                              reinterpret_cast<void*>(offsetof(GizmoVertex, position)));
        glEnableVertexAttribArray(7);
        glVertexAttribPointer(7, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GizmoVertex),
                              reinterpret_cast<void*>(offsetof(GizmoVertex, color)));
        glBindVertexArray(0);
        glGenBuffers(1, &instanceBuffer);
        glGenVertexArrays(1, &particleVao);
        glGenBuffers(1, &particleVertices);
        glGenBuffers(1, &particleIndices);
        glBindVertexArray(particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, particleVertices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIndices);
        const GLsizei stride = sizeof(ParticleVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ParticleVertex, position)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ParticleVertex, uv)));
        glEnableVertexAttribArray(7);
        glVertexAttribPointer(7, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(ParticleVertex, color)));
        glBindVertexArray(0);
        EnsureShadowMap(16);
        return CheckGlErrors("renderer set-up");
    }

    // --- GL state -----------------------------------------------------------------------

    GlProgram* ProgramFor(const ShaderInfo& info) {
        if (info.name == "Gradient") return &gradient;
        if (info.name == "Gizmo") return &gizmoMesh;
        return info.lit ? &lit : &unlit;
    }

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
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glDisable(GL_BLEND);
        }
        if (info.cullBack) glEnable(GL_CULL_FACE);
        else glDisable(GL_CULL_FACE);
    }

    void SetFrameUniforms(GlProgram& program, bool receiveShadows) {
        glUniformMatrix4fv(program.Uniform("uView"), 1, GL_FALSE, &view[0][0]);
        glUniformMatrix4fv(program.Uniform("uProjection"), 1, GL_FALSE, &projection[0][0]);
        glUniform2f(program.Uniform("uViewport"), camera.view.viewportSize.x, camera.view.viewportSize.y);
        if (&program != &lit) return;
        const auto& light = scene->light;
        const glm::vec3 dir = light ? glm::normalize(light->direction) : glm::vec3(0, -1, 0);
        const glm::vec3 color = light ? light->color * light->intensity : glm::vec3(0.0f);
        glUniform3fv(program.Uniform("uLightDir"), 1, &dir[0]);
        glUniform3fv(program.Uniform("uLightColor"), 1, &color[0]);
        glUniform3fv(program.Uniform("uAmbient"), 1, &scene->ambient[0]);
        glUniform3fv(program.Uniform("uCameraPos"), 1, &camera.view.position[0]);
        glUniformMatrix4fv(program.Uniform("uShadowMatrix"), 1, GL_FALSE, &shadowMatrix[0][0]);
        glUniform1i(program.Uniform("uShadowMap"), kShadowUnit);
        const bool shadowed = receiveShadows && shadowsReady && light;
        glUniform1f(program.Uniform("uShadowStrength"), shadowed ? light->shadowStrength : 0.0f);
        glUniform1f(program.Uniform("uShadowSoftness"), shadowSettings->softness);
        glUniform1f(program.Uniform("uDepthBias"), shadowSettings->depthBias);
        glUniform1f(program.Uniform("uNormalBias"), shadowed ? shadowSettings->normalBias : 0.0f);
        glUniform2f(program.Uniform("uShadowTexel"), 1.0f / shadowResolution, 1.0f / shadowResolution);
    }

    static void SetMaterialUniforms(GlProgram& program, const Material& material, const ShaderInfo& info) {
        for (const auto& [name, fallback] : info.colors) {
            const glm::vec4 c = material.GetColor(name);
            glUniform4fv(program.Uniform(name), 1, &c[0]);
        }
        for (const auto& [name, fallback] : info.floats)
            glUniform1f(program.Uniform(name), material.GetFloat(name));
    }

    void UploadMatrices() {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, matrices.size() * sizeof(glm::mat4), matrices.data(), GL_STREAM_DRAW);
    }

    // Draws `count` instances whose matrices start at `first` in the instance buffer.
    void DrawInstances(const Mesh& mesh, int subMesh, size_t first, int count, bool shadowPass) {
        const GlMesh& gpu = meshes.Get(mesh);
        glBindVertexArray(gpu.vao);
        BindInstanceMatrices(instanceBuffer, first * sizeof(glm::mat4));
        const int from = subMesh < 0 ? 0 : subMesh;
        const int to = subMesh < 0 ? mesh.SubMeshCount() : std::min(subMesh + 1, mesh.SubMeshCount());
        for (int s = from; s < to; ++s) {
            const SubMesh& range = mesh.SubMeshes()[s];
            if (range.indexCount == 0) continue;
            glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
                                    reinterpret_cast<void*>(range.firstIndex * sizeof(uint32_t)), count);
            ++stats.drawCalls;
            if (shadowPass) ++stats.shadowDrawCalls;
            stats.instances += count;
            stats.triangles += static_cast<int>(range.indexCount / 3) * count;
        }
    }

    // --- RenderContext --------------------------------------------------------------------

    void BeginCamera(const CameraData& data) override {
        camera = data;
        view = data.WorldToCameraMatrix();
        projection = data.ProjectionMatrix();
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &targetFramebuffer);
        glViewport(0, 0, static_cast<GLsizei>(data.view.viewportSize.x), static_cast<GLsizei>(data.view.viewportSize.y));
        glDisable(GL_SCISSOR_TEST);
        // The view matrix mirrors z, so outward-wound faces appear clockwise.
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        shadowsReady = false;
    }

    void EndCamera(const CameraData&) override {
        glBindVertexArray(0);
        glDisable(GL_BLEND);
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
                Meshes(true);
                Particles();
                break;
        }
    }

    void ExecuteCommandList(const CommandList& list) override {
        for (const auto& command : list.Commands()) {
            if (const auto* set = std::get_if<SetViewProjectionCommand>(&command)) {
                view = set->view;
                projection = set->projection;
                continue;
            }
            const auto& draw = std::get<DrawMeshCommand>(command);
            const ShaderInfo* info = draw.material->Shader();
            if (!info) {
                WarnOnce("Command list '" + list.Name() + "': material '" + draw.material->Name() +
                         "' has unknown shader '" + draw.material->ShaderName() + "'; not drawn");
                continue;
            }
            if (draw.subMesh < 0 || draw.subMesh >= draw.mesh->SubMeshCount() || draw.pass >= info->passCount) {
                WarnOnce("Command list '" + list.Name() + "': sub-mesh " + std::to_string(draw.subMesh) +
                         " / pass " + std::to_string(draw.pass) + " does not exist on '" + draw.mesh->Name() + "'");
                continue;
            }
            matrices.assign(1, draw.matrix);
            UploadMatrices();
            GlProgram& program = *ProgramFor(*info);
            const int passes = draw.pass < 0 ? info->passCount : 1;
            for (int p = 0; p < passes; ++p) {
                ApplyState(*info);
                program.Use();
                SetFrameUniforms(program, true);
                SetMaterialUniforms(program, *draw.material, *info);
                DrawInstances(*draw.mesh, draw.subMesh, 0, 1, false);
            }
        }
    }

    // --- Built-in stages ------------------------------------------------------------------

    void Clear() {
        const auto mode = camera.view.clearMode;
        if (mode == ClearMode::Nothing) return;
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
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
        if (resolution == shadowResolution && shadowTexture) return;
        if (!shadowTexture) {
            glGenTextures(1, &shadowTexture);
            glGenFramebuffers(1, &shadowFramebuffer);
        }
        glActiveTexture(GL_TEXTURE0 + kShadowUnit);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glActiveTexture(GL_TEXTURE0);
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            WarnOnce("Renderer: the shadow map framebuffer is incomplete; shadows are off");
        glBindFramebuffer(GL_FRAMEBUFFER, previous);
        shadowResolution = resolution;
    }

    void Shadows() {
        const auto& light = scene->light;
        if (!light || !light->shadows || !shadowSettings->enabled || light->shadowStrength <= 0.0f) return;
        Bounds bounds{glm::vec3(1e30f), glm::vec3(-1e30f)};
        order.clear();
        for (uint32_t i = 0; i < scene->items.size(); ++i) {
            const DrawItem& item = scene->items[i];
            if (!Drawable(item) || item.material->IsTransparent()) continue;
            if (!item.castShadows && !item.receiveShadows) continue;
            bounds.Encapsulate(item.mesh->LocalBounds().Transformed(item.matrix));
            if (item.castShadows && item.material->Shader()->castsShadows) order.push_back(i);
        }
        if (bounds.min.x > bounds.max.x) return;
        const glm::mat4 lightViewProjection =
            FitLightViewProjection(light->direction, bounds, camera.view, shadowSettings->distance);
        EnsureShadowMap(shadowSettings->resolution);

        std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
            const auto& x = scene->items[a];
            const auto& y = scene->items[b];
            return std::tie(x.mesh, x.subMesh) < std::tie(y.mesh, y.subMesh);
        });
        matrices.clear();
        for (uint32_t i : order) matrices.push_back(scene->items[i].matrix);

        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
        glViewport(0, 0, shadowResolution, shadowResolution);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);  // thin, one-sided meshes cast from both sides
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        if (!order.empty()) {
            UploadMatrices();
            shadow.Use();
            glUniformMatrix4fv(shadow.Uniform("uLightViewProjection"), 1, GL_FALSE, &lightViewProjection[0][0]);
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
        glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer);
        glViewport(0, 0, static_cast<GLsizei>(camera.view.viewportSize.x),
                   static_cast<GLsizei>(camera.view.viewportSize.y));
        glActiveTexture(GL_TEXTURE0 + kShadowUnit);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        glActiveTexture(GL_TEXTURE0);
        // Clip space -1..1 to texture space 0..1.
        glm::mat4 bias(0.5f);
        bias[3] = glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
        shadowMatrix = bias * lightViewProjection;
        shadowsReady = true;
    }

    void Meshes(bool transparent) {
        order.clear();
        for (uint32_t i = 0; i < scene->items.size(); ++i) {
            const DrawItem& item = scene->items[i];
            if (Drawable(item) && item.material->IsTransparent() == transparent) order.push_back(i);
        }
        if (order.empty()) return;
        auto key = [&](uint32_t i) {
            const DrawItem& d = scene->items[i];
            return std::make_tuple(ProgramFor(*d.material->Shader()), d.material, d.mesh, d.subMesh, d.receiveShadows);
        };
        if (transparent) {
            // Far to near; equal neighbours still share a draw call.
            const glm::vec3 eye = camera.view.position, forward = camera.view.Forward();
            std::vector<float> depth(scene->items.size());
            for (uint32_t i : order) depth[i] = glm::dot(glm::vec3(scene->items[i].matrix[3]) - eye, forward);
            std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return depth[a] > depth[b]; });
        } else {
            std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return key(a) < key(b); });
        }
        matrices.clear();
        for (uint32_t i : order) matrices.push_back(scene->items[i].matrix);
        UploadMatrices();

        for (size_t start = 0; start < order.size();) {
            const DrawItem& first = scene->items[order[start]];
            size_t end = start + 1;
            while (end < order.size() && key(order[end]) == key(order[start])) ++end;
            const ShaderInfo& info = *first.material->Shader();
            GlProgram& program = *ProgramFor(info);
            ApplyState(info);
            program.Use();
            SetFrameUniforms(program, first.receiveShadows);
            SetMaterialUniforms(program, *first.material, info);
            DrawInstances(*first.mesh, first.subMesh, start, static_cast<int>(end - start), false);
            start = end;
        }
    }

    void EnsureParticleIndices(size_t quads) {
        if (quads <= particleQuadCapacity) return;
        particleQuadCapacity = std::max(quads, particleQuadCapacity * 2);
        std::vector<uint32_t> indices;
        indices.reserve(particleQuadCapacity * 6);
        for (uint32_t q = 0; q < particleQuadCapacity; ++q) {
            const uint32_t v = q * 4;
            indices.insert(indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
        }
        glBindVertexArray(particleVao);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint32_t), indices.data(), GL_STATIC_DRAW);
    }

    void Particles() {
        static const Material plain("Particle");
        const glm::mat4 cameraToWorld = glm::inverse(camera.WorldToCameraMatrix());
        const glm::vec3 right = glm::vec3(cameraToWorld[0]);
        const glm::vec3 up = glm::vec3(cameraToWorld[1]);
        for (const ParticleDraw& draw : scene->particles) {
            if (!draw.simulation || draw.simulation->ParticleCount() == 0) continue;
            const ParticleSimulation& sim = *draw.simulation;
            particleScratch.clear();
            for (const Particle& p : sim.Particles()) {
                const glm::vec4 c = sim.ColorOf(p);
                const float half = sim.SizeOf(p) * 0.5f;
                const float angle = glm::radians(p.rotation);
                const glm::vec3 r = (right * std::cos(angle) + up * std::sin(angle)) * half;
                const glm::vec3 u = (up * std::cos(angle) - right * std::sin(angle)) * half;
                const glm::vec3 center = sim.WorldPositionOf(p);
                const uint8_t rgba[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
                const glm::vec3 corners[4] = {center - r - u, center + r - u, center + r + u, center - r + u};
                const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                for (int k = 0; k < 4; ++k)
                    particleScratch.push_back({corners[k], uvs[k], {rgba[0], rgba[1], rgba[2], rgba[3]}});
            }
            const Material& material = draw.material ? *draw.material : plain;
            EnsureParticleIndices(sim.Particles().size());
            glBindVertexArray(particleVao);
            glBindBuffer(GL_ARRAY_BUFFER, particleVertices);
            glBufferData(GL_ARRAY_BUFFER, particleScratch.size() * sizeof(ParticleVertex), particleScratch.data(),
                         GL_STREAM_DRAW);
            const ShaderInfo& info = *ShaderLibrary::Find("Particle");
            ApplyState(info);
            particle.Use();
            glUniformMatrix4fv(particle.Uniform("uView"), 1, GL_FALSE, &view[0][0]);
            glUniformMatrix4fv(particle.Uniform("uProjection"), 1, GL_FALSE, &projection[0][0]);
            SetMaterialUniforms(particle, material, info);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sim.Particles().size() * 6), GL_UNSIGNED_INT, nullptr);
            ++stats.drawCalls;
            stats.particles += sim.ParticleCount();
            stats.triangles += sim.ParticleCount() * 2;
        }
    }
};

Renderer::Renderer() : _impl(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::Create() {
    if (!HasCurrentGlContext()) {
        Log::Error("Renderer: no OpenGL ES context is current; create a GlContext first");
        return nullptr;
    }
    const IgnoreLeaksInScope driverSetUp;  // shader compiles keep driver memory until exit
    std::unique_ptr<Renderer> renderer(new Renderer());
    std::string error;
    if (!renderer->_impl->Init(error)) {
        Log::Error("Renderer: " + (error.empty() ? std::string("GL set-up failed") : error));
        return nullptr;
    }
    return renderer;
}

void Renderer::RenderCamera(const RenderScene& scene, const CameraData& camera, RenderPipeline& pipeline,
                            const std::vector<RenderPass*>& extraPasses) {
    _impl->scene = &scene;
    _impl->shadowSettings = &pipeline.Shadows();
    pipeline.RenderCamera(*_impl, camera, extraPasses);
    _impl->meshes.EndFrame();
    _impl->scene = nullptr;
}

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
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    r.gizmo.Use();
    glUniformMatrix4fv(r.gizmo.Uniform("uView"), 1, GL_FALSE, &view[0][0]);
    glUniformMatrix4fv(r.gizmo.Uniform("uProjection"), 1, GL_FALSE, &projection[0][0]);
    glBindVertexArray(r.gizmoVao);
    glBindBuffer(GL_ARRAY_BUFFER, r.gizmoVertices);
    glBufferData(GL_ARRAY_BUFFER, all.size() * sizeof(GizmoVertex), all.data(), GL_STREAM_DRAW);
    if (!triangles.empty()) {
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size()));
        ++r.stats.drawCalls;
        ++r.stats.gizmoDrawCalls;
    }
    if (!lines.empty()) {
        glDrawArrays(GL_LINES, static_cast<GLint>(triangles.size()), static_cast<GLsizei>(lines.size()));
        ++r.stats.drawCalls;
        ++r.stats.gizmoDrawCalls;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    CheckGlErrors("gizmos");
}

const RenderStats& Renderer::Stats() const { return _impl->stats; }
void Renderer::ResetStats() { _impl->stats = {}; }

}  // namespace platform
