/*
 * Opens an SDL window, or a surface on SDL's offscreen driver, gives it an OpenGL ES 3 context and
 * hands both out as one owning object. Create takes the steps that can fail in a fixed order:
 * video subsystem, attributes, window, context, version check. A failure logs an error, undoes the
 * steps before it and returns nullptr, so a finished object has both a window and a context. The
 * other methods mostly pass through to SDL on that pair, while SwapBuffers also paces offscreen
 * frames with a fence it keeps between calls.
 */
#include "platform/render/gl_context.h"

#include "platform/core/leak_check.h"

#include <SDL2/SDL.h>

#include <charconv>
#include <cstring>
#include <mutex>
#include <set>

#include "platform/core/log.h"
#include "platform/render/gl.h"

namespace platform {

namespace render_detail {

bool HasCurrentGlContext() { return SDL_GL_GetCurrentContext() != nullptr; }

// Returns true when no error was pending. Each distinct `where` is logged once per process, with
// the first code found there; later errors at that place still return false but stay quiet, so an
// error repeated every frame does not flood the log.
bool CheckGlErrors(const char* where) {
#ifdef __EMSCRIPTEN__
    // WebGL's glGetError waits for the GPU process (a 37 ms frame instead of
    // 0.5 ms), and the browser logs WebGL's errors on the console itself.
    (void)where;
    return true;
#endif
    static std::mutex mutex;
    static std::set<std::string> reported;
    bool clean = true;
    // GL can hold several error flags and glGetError clears one per call, so this drains them all;
    // a leftover would be blamed on the next place that checks.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        clean = false;
        const std::lock_guard lock(mutex);
        if (reported.insert(where).second) {
            char code[16];
            std::snprintf(code, sizeof code, "0x%04X", error);
            Log::Error(std::string("GL error ") + code + " in " + where);
        }
    }
    return clean;
}

}  // namespace render_detail

// Keeps the SDL and GL types out of the header. The handles are raw and freed by ~GlContext, not
// by Impl, so the failure paths in Create have to release them by hand.
struct GlContext::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool offscreen = false;
    // What the driver reported after set-up, not what the options asked for.
    bool vsync = false;
    std::string description;
    GLsync lastFrame = nullptr;  // offscreen: the fence after the last presented frame
};

namespace {
constexpr GLuint64 kFrameWaitNs = 2'000'000'000;  // a driver that never signals does not hang the game
}

GlContext::GlContext(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}

// Releases in the reverse order of creation: the fence lives in the context, and the context draws
// to the window. SDL counts subsystem starts, so the quit balances the one start in Create and
// leaves video up for others that started it too.
GlContext::~GlContext() {
    if (_impl->lastFrame && _impl->context) glDeleteSync(_impl->lastFrame);
    if (_impl->context) SDL_GL_DeleteContext(_impl->context);
    if (_impl->window) SDL_DestroyWindow(_impl->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<GlContext> GlContext::Create(const WindowOptions& options) {
    const IgnoreLeaksInScope driverSetUp;  // the GL driver keeps its set-up until exit
    if (options.width <= 0 || options.height <= 0) {
        Log::Error("Window: size " + std::to_string(options.width) + "x" + std::to_string(options.height) +
                   " is not a valid window size");
        return nullptr;
    }
    // SDL chooses its driver when video first starts, so the hint below matters only then. This
    // has to be read before SDL_InitSubSystem, after which video would be up in either case.
    const bool videoWasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    // Override priority wins even over an SDL_VIDEODRIVER environment variable. The reset after
    // the start keeps a later start of video from being forced offscreen as well.
    if (options.offscreen && !videoWasUp)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    const int videoStatus = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (options.offscreen && !videoWasUp) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (videoStatus != 0) {
        Log::Error(std::string("Window: no video driver could start (SDL: ") + SDL_GetError() + ")" +
                   (options.offscreen ? "" : "; without a display, run with --offscreen"));
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    // From here on the driver that really started decides, not the request: either one can differ
    // from the other, and the two warnings below tell the user so.
    const bool offscreen = driver && std::strcmp(driver, "offscreen") == 0;
    if (options.offscreen && !offscreen)
        Log::Warning(std::string("Window: video was already started with driver '") + (driver ? driver : "?") +
                     "', so the offscreen surface is a window");
    if (!options.offscreen && offscreen && !SDL_getenv("SDL_VIDEODRIVER"))
        Log::Warning("Window: no display was found, so the window is drawn offscreen and nothing appears on screen");

    // SDL keeps these attributes globally and reads them when it creates the window and context,
    // so leftovers of an earlier context are cleared first and all values are set before
    // SDL_CreateWindow.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (options.msaaSamples > 0) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, options.msaaSamples);
    }

    // With the high-density flag the back buffer can have more pixels than the window has units: a
    // 540x960 window on a screen of scale 2 can have 1080x1920 pixels. Rendering must therefore
    // use DrawableSize, not WindowSize.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!offscreen) {
        if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    auto impl = std::make_unique<Impl>();
    impl->offscreen = offscreen;
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height, flags);
    if (!impl->window && options.msaaSamples > 0) {  // some drivers have no multisampled surfaces
        // Only multisampling is dropped for the second try; the other attributes stay as set
        // above.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.width, options.height, flags);
    }
    if (!impl->window) {
        Log::Error(std::string("Window: cannot open a window for OpenGL ES (SDL: ") + SDL_GetError() + ")");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // SDL also makes the new context current on this thread, which the GL calls below rely on.
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context) {
        Log::Error(std::string("Window: this machine offers no OpenGL ES 3.0 context (SDL: ") + SDL_GetError() +
                   "); the game needs a GLES 3 driver such as Mesa's libgles2 with libgl1-mesa-dri");
        SDL_DestroyWindow(impl->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Mesa's, as Debian ships it; under the sanitizer only.
    static const char* const kDriver[] = {"libEGL_mesa.so.0", "libglapi.so.0", "libLLVM-15.so.1",
                                          "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"};
    KeepLoadedForLeakReports(kDriver, 4);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString may return null, which std::string must not be built from; an empty text then
    // fails the version check below.
    const std::string versionText = version ? version : "";
    int major = 0;
    const char* prefix = "OpenGL ES ";
    // For "OpenGL ES 3.2 Mesa" the digits start at "3.2" and from_chars stops at the dot, giving
    // 3. A text without the prefix, such as a desktop "4.6", leaves major at 0 and is refused.
    if (versionText.rfind(prefix, 0) == 0) {
        const char* digits = versionText.c_str() + std::strlen(prefix);
        std::from_chars(digits, digits + std::strlen(digits), major);
    }
    if (major < 3) {
        Log::Error("Window: the context is '" + versionText + "', but the game needs OpenGL ES 3.0 or newer");
        SDL_GL_DeleteContext(impl->context);
        SDL_DestroyWindow(impl->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    impl->description = versionText + " on " + (renderer ? renderer : "?") + (offscreen ? " (offscreen)" : "");
    // The interval is set even when vsync is off, since a driver may start with it on; a failure
    // is worth a warning only when vsync was wanted.
    if (!offscreen && SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync)
        Log::Warning(std::string("Window: vsync unavailable (SDL: ") + SDL_GetError() + "); frames are paced by sleeping");
    impl->vsync = !offscreen && options.vsync && SDL_GL_GetSwapInterval() == 1;
    if (offscreen) SDL_GL_SetSwapInterval(0);
    Log::Info("Window: " + impl->description);
    // The constructor is private, so std::make_unique cannot reach it.
    return std::unique_ptr<GlContext>(new GlContext(std::move(impl)));
}

void GlContext::MakeCurrent() { SDL_GL_MakeCurrent(_impl->window, _impl->context); }

void GlContext::SwapBuffers() {
    if (_impl->offscreen) {
        // An offscreen surface is a pbuffer, whose swap does nothing: without a
        // flush a software driver kept binning every frame's draws (1 GB in a
        // session), and without a wait it queued frame after frame. Like a swap
        // chain, a frame waits until the one before it is drawn.
        GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        // The flush also sends the new fence to the driver. The wait below passes no flush flag,
        // so it relies on its fence having been flushed by the previous call.
        glFlush();
        // Presenting frame 3 creates fence 3, waits for fence 2, deletes it and keeps fence 3. The
        // first frame has nothing to wait for, and after a timeout the frame simply goes on.
        if (_impl->lastFrame) {
            glClientWaitSync(_impl->lastFrame, 0, kFrameWaitNs);
            glDeleteSync(_impl->lastFrame);
        }
        _impl->lastFrame = drawn;
    }
    SDL_GL_SwapWindow(_impl->window);
}

glm::ivec2 GlContext::DrawableSize() const {
    glm::ivec2 size(0);
    SDL_GL_GetDrawableSize(_impl->window, &size.x, &size.y);
    return size;
}

glm::ivec2 GlContext::WindowSize() const {
    glm::ivec2 size(0);
    SDL_GetWindowSize(_impl->window, &size.x, &size.y);
    return size;
}

bool GlContext::IsOffscreen() const { return _impl->offscreen; }

bool GlContext::VsyncOn() const { return _impl->vsync; }

double GlContext::RefreshRate() const {
    SDL_DisplayMode mode;
    // SDL gives a rate of 0 when it is unknown, so that case and a failed query both fall back to
    // 60.
    if (SDL_GetWindowDisplayMode(_impl->window, &mode) != 0 || mode.refresh_rate <= 0) return 60.0;
    return double(mode.refresh_rate);
}

bool GlContext::IsFullscreen() const {
    // The desktop flag contains SDL's plain fullscreen bit, so testing for any common bit reports
    // both kinds of full screen.
    return (SDL_GetWindowFlags(_impl->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void GlContext::SetFullscreen(bool fullscreen) {
    if (_impl->offscreen) return;
    if (SDL_SetWindowFullscreen(_impl->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning(std::string("Window: full screen switch failed (SDL: ") + SDL_GetError() + ")");
}

void GlContext::SetTitle(const std::string& title) { SDL_SetWindowTitle(_impl->window, title.c_str()); }

const std::string& GlContext::Description() const { return _impl->description; }

uint32_t GlContext::WindowId() const { return SDL_GetWindowID(_impl->window); }

void* GlContext::NativeWindow() const { return _impl->window; }

// Splits at the first x or X: "540x960" gives 540 from characters 0 to 2 and 960 from 4 to 6. Each
// parse must end exactly at its boundary, which refuses "540 x960" and "540x960x2". "540x" fails
// on its empty second half, a number too big for int fails through ec, and a negative one through
// the range check. Up to 16384 is accepted per side, and `size` is untouched on failure.
bool GlContext::ParseSize(std::string_view text, glm::ivec2& size) {
    const auto x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    const auto a = std::from_chars(text.data(), text.data() + x, w);
    const auto b = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
    if (a.ec != std::errc() || a.ptr != text.data() + x || b.ec != std::errc() ||
        b.ptr != text.data() + text.size() || w <= 0 || h <= 0 || w > 16384 || h > 16384)
        return false;
    size = {w, h};
    return true;
}

}  // namespace platform
