#pragma once
// ScreenInsets: how far, in pixels, the safe area lies in from each edge of the
// screen; the safe area is what no notch, rounded corner or system strip (the
// home indicator, a status bar) covers. Back ends report the system's.
namespace platform {

struct ScreenInsets {
    int top = 0, bottom = 0, left = 0, right = 0;
    bool operator==(const ScreenInsets&) const = default;
};

}  // namespace platform
