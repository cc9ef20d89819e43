#pragma once
// The window and its OpenGL ES 3 context (SDL2), or an offscreen one through
// SDL's offscreen video driver (no display needed; Mesa gives GLES 3.2 there).
//   auto gl = GlContext::Create({.offscreen = true});   // nullptr + one logged error
//   ... render ...; gl->SwapBuffers();
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

struct WindowOptions {
    int width = 540;  // portrait phone shape
    int height = 960;
    bool offscreen = false;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    int msaaSamples = 0;  // 0 = off; asked for, dropped when unavailable
    std::string title = "Quellix";
};

class GlContext {
public:
    // Opens the window (or offscreen surface) and makes its context current.
    // Without a display, a GLES 3.0 context or SDL video, logs one error naming
    // what is missing and returns nullptr.
    static std::unique_ptr<GlContext> Create(const WindowOptions& options);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    void MakeCurrent();
    void SwapBuffers();                   // presents the frame (vsync in window mode)
    glm::ivec2 DrawableSize() const;      // pixels of the back buffer
    glm::ivec2 WindowSize() const;        // window units (smaller on high-density screens)
    bool IsOffscreen() const;
    bool VsyncOn() const;                 // the driver took a swap interval of 1
    double RefreshRate() const;           // of the window's display, Hz (60 when it does not say)
    bool IsFullscreen() const;
    void SetFullscreen(bool fullscreen);  // desktop-sized, borderless
    void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }
    void SetTitle(const std::string& title);
    const std::string& Description() const;  // GL version and renderer, e.g. for the log
    uint32_t WindowId() const;               // SDL window id, to match window events
    void* NativeWindow() const;              // the SDL_Window*, for other platform units

    // "540x960" -> (540, 960); false for anything else.
    static bool ParseSize(std::string_view text, glm::ivec2& size);

private:
    struct Impl;
    explicit GlContext(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace platform
