#pragma once
// Backend: where frames come from and go to. Headless has no window and no
// GL; the window and offscreen back ends live with the renderer and register
// themselves here.
#include <functional>
#include <memory>
#include <string>

#include "platform/app/options.h"
#include "platform/app/screen_insets.h"

namespace platform {

class Backend {
public:
    virtual ~Backend() = default;
    // False, with `error` naming what is missing, when the back end cannot start.
    virtual bool Init(const AppOptions& options, std::string& error) = 0;
    // Polls events and feeds input; returns false when the user closed the game.
    virtual bool PollEvents() = 0;
    // Seconds of real time since the last frame.
    virtual double FrameDelta() = 0;
    // After the frame has rendered: present it (or nothing).
    virtual void Present() = 0;
    // Whether the screen keeps showing the last presented picture, so frames
    // with nothing new may skip drawing (FrameActivity). Offscreen and
    // headless draw every frame: their pictures and tests stay as they were.
    virtual bool KeepsLastPicture() const { return false; }
    // In place of Present when the frame drew nothing: the picture stays;
    // a back end that paces its frames waits here as it would have there.
    virtual void PresentUnchanged() {}
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual bool HasRenderer() const { return false; }
    // The system's safe area, polled every frame. Desktop screens have no
    // notch: the whole screen is safe. A phone back end reports the cutouts.
    virtual ScreenInsets SafeAreaInsets() const { return {}; }
};

using BackendFactory = std::function<std::unique_ptr<Backend>()>;

class Backends {
public:
    static void Register(BackendKind kind, BackendFactory factory);
    static std::unique_ptr<Backend> Create(BackendKind kind);
};

// No window, no GL, a fixed frame delta.
class HeadlessBackend final : public Backend {
public:
    bool Init(const AppOptions& options, std::string& error) override;
    bool PollEvents() override;
    double FrameDelta() override { return _dt; }
    void Present() override {}
    int Width() const override { return _width; }
    int Height() const override { return _height; }

private:
    double _dt = 1.0 / 60.0;
    int _width = 540, _height = 960;
};

}  // namespace platform
