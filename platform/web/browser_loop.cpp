#include "platform/web/browser_loop.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>

#include "platform/app/app.h"
#include "platform/web/web_backend.h"

namespace platform {
namespace {

bool g_running = false;

// Hands the step's time to the page (window.quellixSteps), which keeps the
// figures for the benchmark; the first one also marks the first frame.
EM_JS(void, quellix_web_frame_done, (double milliseconds), {
    const q = Module.quellix || (Module.quellix = {steps: [], firstFrame: 0});
    if (!q.firstFrame) {
        q.firstFrame = performance.now();
        if (Module.onFirstFrame) Module.onFirstFrame(q.firstFrame);
    }
    if (q.steps.length < 100000) q.steps.push(milliseconds);
});

void Frame() {
    if (!g_running) return;
    static bool marked = false;
    if (!marked) marked = true, EM_ASM(performance.mark('quellix-frame-start'));
    const double start = emscripten_get_now();
    if (App::Step()) {
        quellix_web_frame_done(emscripten_get_now() - start);
        return;
    }
    g_running = false;
    emscripten_cancel_main_loop();
    App::Finish();
}

}  // namespace

int RunInBrowser(int argc, const char* const* argv, const std::function<void()>& registerComponents) {
    // Each line reaches the console as it is written (the events stream is read live).
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Marks on the page's timeline (performance.getEntriesByName) for the start's figures.
    EM_ASM(performance.mark('quellix-main'));
    const int status = App::Start(argc, argv, [&] {
        if (registerComponents) registerComponents();
        RegisterWebPlatform();  // after the desktop's, so the page's back end wins
    });
    EM_ASM(performance.mark('quellix-started'));
    if (status >= 0) return status;
    g_running = true;
    // 0 fps: the browser's own animation frames, in step with its display.
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}

}  // namespace platform

// A hidden page gets no animation frames; the page runs one more so the game
// sees it go to the background (and pauses) before the browser stops it.
extern "C" EMSCRIPTEN_KEEPALIVE void quellix_web_step_once() { platform::Frame(); }
