#pragma once
// Device services: vibration, the system browser and the screen's metrics.
// Every accepted request also goes to the events stream ("vibrate", "open_url").
#include <functional>
#include <string>
#include <string_view>

namespace platform {

class Device {
public:
    // Short vibration; uses the first SDL haptic device if there is one. Always emits "vibrate".
    static void Vibrate(int milliseconds = 300);

    // Opens an http or https address in the system browser (no shell involved).
    // Refused addresses are logged and return false; only accepted ones emit "open_url".
    static bool OpenUrl(std::string_view address);
    // True when OpenUrl would accept `address` (empty `why`), else false with the reason.
    static bool IsAcceptableUrl(std::string_view address, std::string* why = nullptr);
    // Replaces the hand-over to the browser (tests, headless runs); empty restores SDL_OpenURL.
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);

    // Drawable size in pixels; the app sets it every frame (540x960 until then).
    static int ScreenWidth();
    static int ScreenHeight();
    static void SetScreenSize(int width, int height);
    // Dots per inch of the screen, 0 when unknown.
    static float ScreenDpi();
    static void SetScreenDpi(float dpi);
    // Asks SDL for a display's diagonal DPI (video must be initialised); 0 when unknown.
    static float QueryDisplayDpi(int displayIndex = 0);
};

}  // namespace platform
