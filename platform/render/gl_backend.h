#pragma once
// Internal: the window and offscreen back ends of the app (SDL events go to the
// input unit; focus and background events to AppFocus; F11 toggles full
// screen; offscreen frames use the fixed --dt).
#include "platform/app/backend.h"

namespace platform::render_detail {

class GlBackend final : public Backend {
public:
    explicit GlBackend(bool offscreen) : _offscreen(offscreen) {}
    ~GlBackend() override;
    bool Init(const AppOptions& options, std::string& error) override;
    bool PollEvents() override;
    double FrameDelta() override;
    void Present() override;
    int Width() const override;
    int Height() const override;
    bool HasRenderer() const override { return true; }

private:
    bool _offscreen;
    double _dt = 1.0 / 60.0;
    unsigned long long _lastCounter = 0;
};

}  // namespace platform::render_detail
