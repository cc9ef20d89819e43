#include "platform/input/tap_rule.h"

#include <algorithm>

namespace platform {

float TapMaxTravelPixels(int screenWidth, int screenHeight, float dpi) {
    if (dpi > 0.0f) return 100.0f * dpi / 200.0f;
    return 0.05f * static_cast<float>(std::max(1, std::min(screenWidth, screenHeight)));
}

bool IsTap(double heldSeconds, float travelPixels, float maxTravelPixels) {
    // Frame times add up in floating point: 12 frames of 1/60 s must still count as 0.2 s.
    constexpr double kSlack = 1e-6;
    return heldSeconds >= 0.0 && heldSeconds <= kTapMaxSeconds + kSlack && travelPixels < maxTravelPixels;
}

}  // namespace platform
