#pragma once
// Device services: vibration, the system browser and the screen's metrics.
// Every accepted request also goes to the events stream ("vibrate", "open_url").
#include <functional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/app/screen_insets.h"
#include "platform/ui/rect_math.h"

namespace platform {

class Device {
public:
    // Short vibration; uses the first SDL haptic device if there is one. Always emits "vibrate".
    static void Vibrate(int milliseconds = 300);
    // Replaces the SDL haptic device (a browser's navigator.vibrate); empty restores it.
    static void SetVibrator(std::function<void(int milliseconds)> vibrator);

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

    // The safe area, clear of notches and system strips. The back end reports
    // the system's insets every frame (desktop: none); an override set from
    // --safe-area wins, so any phone shape can be tried on a desktop. Insets
    // are clamped to leave at least half the screen on each axis.
    static ScreenInsets SafeAreaInsets();  // for the current screen size
    static ScreenInsets SafeAreaInsetsFor(int width, int height);
    // The safe area of a screen of this size in pixels, origin bottom left (as the interface lays out).
    static UiRect SafeAreaFor(glm::vec2 screen);
    static void SetSystemSafeArea(const ScreenInsets& insets);
    // "TOP,BOTTOM,LEFT,RIGHT" in pixels, a device shape that scales with the
    // screen ("notch": a notch and a home indicator strip, beside the notch in
    // landscape; "none") or "" for the system's again. Anything else is
    // refused with the reason and changes nothing.
    static bool SetSafeAreaOverride(std::string_view spec, std::string* why = nullptr);
};

}  // namespace platform
