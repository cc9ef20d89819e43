#include "platform/web/web_backend.h"

#include <SDL2/SDL.h>
#include <emscripten.h>

#include "platform/app/app_focus.h"
#include "platform/core/event_stream.h"
#include "platform/render/gl_backend.h"

namespace platform {
namespace {

int g_hidden = -1;  // the page's last visibility from SDL: -1 none yet, 0 shown, 1 hidden

int WatchVisibility(void*, SDL_Event* event) {
    if (event->type == SDL_WINDOWEVENT) {
        if (event->window.event == SDL_WINDOWEVENT_HIDDEN) g_hidden = 1;
        if (event->window.event == SDL_WINDOWEVENT_SHOWN) g_hidden = 0;
    }
    return 1;
}

// The page keeps the insets of env(safe-area-inset-*) in CSS pixels
// (Module.quellix.safeArea); the canvas has devicePixelRatio (capped) pixels to one.
EM_JS(void, quellix_web_safe_area, (int* insets), {
    const s = (Module.quellix && Module.quellix.safeArea) || [0, 0, 0, 0];
    const c = Module.canvas;
    const scale = c && c.clientWidth > 0 ? c.width / c.clientWidth : 1;
    for (let i = 0; i < 4; ++i) HEAP32[(insets >> 2) + i] = Math.round(s[i] * scale);
});

}  // namespace

WebBackend::WebBackend() : _window(std::make_unique<render_detail::GlBackend>(false)) {}

WebBackend::~WebBackend() { SDL_DelEventWatch(WatchVisibility, nullptr); }

bool WebBackend::Init(const AppOptions& options, std::string& error) {
    if (!_window->Init(options, error)) return false;
    SDL_AddEventWatch(WatchVisibility, nullptr);
    return true;
}

bool WebBackend::PollEvents() {
    const bool open = _window->PollEvents();
    if (g_hidden >= 0) AppFocus::SetInBackground(g_hidden == 1);
    g_hidden = -1;
    // The canvas follows the window (a rotation, a resize); say so once per change.
    if (Width() != _width || Height() != _height) {
        _width = Width(), _height = Height();
        EventStream::Emit("screen_resized", {{"width", _width}, {"height", _height}});
    }
    return open;
}

ScreenInsets WebBackend::SafeAreaInsets() const {
    int insets[4] = {0, 0, 0, 0};  // top, bottom, left, right
    quellix_web_safe_area(insets);
    return {insets[0], insets[1], insets[2], insets[3]};
}

}  // namespace platform
