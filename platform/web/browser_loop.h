#pragma once
// The browser drives the frames: App::Start once, then one App::Step for
// each animation frame the page gets (emscripten_set_main_loop), App::Finish
// when the run ends. Web-only (built with emscripten).
#include <functional>

namespace platform {

// Starts the program and returns at once; the page's animation frames run it.
int RunInBrowser(int argc, const char* const* argv, const std::function<void()>& registerComponents);

}  // namespace platform
