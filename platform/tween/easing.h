#pragma once
// Easing curves for tweens: each maps progress 0..1 to an eased 0..1
// (out-back overshoots past 1 before settling).
#include <string_view>

namespace platform {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, OutBack };

constexpr Ease kDefaultEase = Ease::OutQuad;

float ApplyEase(Ease ease, float t);                 // t is clamped to 0..1 first
bool ParseEase(std::string_view name, Ease& out);    // "Linear", "OutQuad", ... (false if unknown)
std::string_view EaseName(Ease ease);

}  // namespace platform
