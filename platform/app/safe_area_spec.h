#pragma once
// SafeAreaSpec: a --safe-area value read from its text. The command line
// checks it while parsing, and the device services apply it.
#include <optional>
#include <string>
#include <string_view>

#include "platform/app/screen_insets.h"

namespace platform {

struct SafeAreaSpec {
    enum class Kind { System, Fixed, Notch };
    Kind kind = Kind::System;  // System: the back end's; Notch: a shape that scales with the screen
    ScreenInsets insets;       // Fixed only ("none" is Fixed with no insets)
};

// "TOP,BOTTOM,LEFT,RIGHT" in whole pixels from 0 to 8192, "notch", "none", or
// "" for the system's. Anything else is empty, with the reason in `why`.
std::optional<SafeAreaSpec> ParseSafeAreaSpec(std::string_view text, std::string* why = nullptr);

}  // namespace platform
