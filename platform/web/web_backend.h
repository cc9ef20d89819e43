#pragma once
// The page's back end: the window back end's canvas (SDL's emscripten
// video), plus what a browser adds: a hidden page (visibilitychange) is an
// app in the background, and the safe area is CSS env(safe-area-inset-*).
// Each new canvas size is the event "screen_resized" (width, height in pixels).
#include <memory>

#include "platform/app/backend.h"

namespace platform {

class WebBackend final : public Backend {
public:
    WebBackend();
    ~WebBackend() override;
    bool Init(const AppOptions& options, std::string& error) override;
    bool PollEvents() override;
    double FrameDelta() override { return _window->FrameDelta(); }
    void Present() override { _window->Present(); }
    int Width() const override { return _window->Width(); }
    int Height() const override { return _window->Height(); }
    bool HasRenderer() const override { return true; }
    ScreenInsets SafeAreaInsets() const override;

private:
    std::unique_ptr<Backend> _window;
    int _width = -1, _height = -1;  // as last reported ("screen_resized")
};

// Registers the page's back end and device services (vibration, links).
void RegisterWebPlatform();

}  // namespace platform
