#pragma once
// Internal: the window and offscreen back ends of the app (SDL events go to the
// input unit; focus and background events to AppFocus; F11 toggles full
// screen; offscreen frames use the fixed --dt). A window keeps its picture
// while nothing changes and paces its frames (FramePacer); offscreen draws
// every frame as fast as it can.
#include "platform/app/backend.h"
#include "platform/app/frame_pacer.h"

namespace platform::render_detail {

class GlBackend final : public Backend {
public:
    explicit GlBackend(bool offscreen) : _offscreen(offscreen) {}
    ~GlBackend() override;
    bool Init(const AppOptions& options, std::string& error) override;
    bool PollEvents() override;
    double FrameDelta() override;
    void Present() override;
    bool KeepsLastPicture() const override { return !_offscreen; }
    void PresentUnchanged() override;
    int Width() const override;
    int Height() const override;
    bool HasRenderer() const override { return true; }

private:
    bool _offscreen;
    double _dt = 1.0 / 60.0;
    unsigned long long _lastCounter = 0;
    FramePacer _pacer;

    double Now() const;
    void Pace(bool drawn);
};

}  // namespace platform::render_detail
