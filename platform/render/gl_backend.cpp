/*
 * Ties the app's frame loop to SDL and the render system: it opens the window, turns SDL events
 * into input, focus and background state, measures frame time and paces frames. Init comes first,
 * since it sets the counter that FrameDelta measures from and the pacer that Pace asks. Both ways
 * of presenting end in Pace, but only a drawn frame swaps the picture.
 */
#include "platform/render/gl_backend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/app/app_focus.h"
#include "platform/app/frame_activity.h"
#include "platform/core/log.h"
#include "platform/input/sdl_input_adapter.h"
#include "platform/render/render_system.h"
#include "platform/time/time.h"

namespace platform::render_detail {

GlBackend::~GlBackend() { RenderSystem::Shutdown(); }

bool GlBackend::Init(const AppOptions& options, std::string& error) {
    WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    window.offscreen = _offscreen;
    window.msaaSamples = _offscreen ? 0 : 4;
    _dt = options.dt;
    if (!RenderSystem::Init(window, error)) return false;
    // Read after the window is up, so the first delta leaves out the time spent opening it.
    _lastCounter = SDL_GetPerformanceCounter();
    if (GlContext* gl = RenderSystem::Context(); gl && !_offscreen) {
        _pacer = FramePacer(options.fps, gl->RefreshRate());
        if (!gl->VsyncOn()) _pacer.SetVsyncMissing();
        Log::Info("Window: display at " + std::to_string(int(std::lround(gl->RefreshRate()))) + " Hz; frames paced to " +
                  std::to_string(options.fps) + " fps where vsync does not hold them");
    }
    return true;
}

bool GlBackend::PollEvents() {
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        FrameActivity::NoteEvent();
        // Tested before the input adapter, which may take the event and end this pass of the loop.
        // Repeats are skipped, or holding the key would keep flipping the mode.
        if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_F11 && !event.key.repeat)
            if (GlContext* gl = RenderSystem::Context()) gl->ToggleFullscreen();
        if (SdlInputAdapter::QueueEvent(&event)) continue;
        if (event.type == SDL_QUIT) open = false;
        // A phone sends the app to the background; a desktop window loses focus or is minimised.
        if (event.type == SDL_APP_WILLENTERBACKGROUND || event.type == SDL_APP_DIDENTERBACKGROUND)
            AppFocus::SetInBackground(true);
        if (event.type == SDL_APP_WILLENTERFOREGROUND || event.type == SDL_APP_DIDENTERFOREGROUND)
            AppFocus::SetInBackground(false);
        if (event.type == SDL_WINDOWEVENT) {
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST: AppFocus::SetFocused(false); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: AppFocus::SetFocused(true); break;
                case SDL_WINDOWEVENT_MINIMIZED: AppFocus::SetInBackground(true); break;
                case SDL_WINDOWEVENT_RESTORED: AppFocus::SetInBackground(false); break;
                default: break;
            }
        }
    }
    return open;
}

double GlBackend::FrameDelta() {
    if (_offscreen) return _dt;  // a virtual clock: offscreen runs are reproducible
    const unsigned long long now = SDL_GetPerformanceCounter();
    const double seconds = double(now - _lastCounter) / double(SDL_GetPerformanceFrequency());
    _lastCounter = now;
    // A long stall counts as one second at most: after 3 s without a frame the delta is 1.0, not
    // 3.0.
    return std::clamp(seconds, 0.0, 1.0);
}

double GlBackend::Now() const { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

void GlBackend::Pace(bool drawn) {
    if (_offscreen) return;
    const double wait = _pacer.AfterFrame(Now(), drawn);
    if (wait <= 0) return;
    // Nothing on screen moves: the next event ends the wait at once. A drawn
    // frame sleeps its time out, or mouse motion would raise the rate.
    if (!drawn) {
        // Rounded up to whole milliseconds: 0.0042 s waits 5 ms, and 0.0004 s waits 1 ms where
        // truncation would give 0 and no wait. With a null event pointer SDL leaves the event
        // queued, so PollEvents still gets it.
        SDL_WaitEventTimeout(nullptr, int(std::ceil(wait * 1000.0)));
        return;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

void GlBackend::Present() {
    RenderSystem::Present();
    Pace(true);
}

void GlBackend::PresentUnchanged() { Pace(false); }

int GlBackend::Width() const { return RenderSystem::ScreenSize().x; }
int GlBackend::Height() const { return RenderSystem::ScreenSize().y; }

}  // namespace platform::render_detail
