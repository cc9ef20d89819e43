#pragma once
// What counts as a tap: a quick release close to where the finger went down.

namespace platform {

// Longest press, in seconds, that still counts as a tap.
inline constexpr double kTapMaxSeconds = 0.2;

// Farthest a tapping finger may travel, in pixels: 100 px at 200 dpi, scaled by the
// screen's density; 5% of the shorter screen side when the density is unknown (dpi <= 0).
float TapMaxTravelPixels(int screenWidth, int screenHeight, float dpi);

// True when a press held `heldSeconds` that travelled at most `travelPixels` from its
// starting point (never reaching `maxTravelPixels`) is a tap.
bool IsTap(double heldSeconds, float travelPixels, float maxTravelPixels);

}  // namespace platform
