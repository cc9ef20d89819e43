#pragma once
namespace platform {
// Registers Camera, MeshRenderer, DirectionalLight, ParticleSystem and CameraNoise.
void RegisterRenderComponents();
// The components, the window and offscreen back ends, the frame hooks (Render,
// RenderOverlay sprite flush, EndOfFrame screenshots) and the --screenshot start-up check.
void RegisterRender();
}  // namespace platform
