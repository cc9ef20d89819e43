#pragma once
// Game-wide constants.

struct Consts {
    // Longest press that still counts as a click, in seconds. The launch itself
    // relies on the input library's tap rule instead.
    static constexpr float ConsiderdClickMaxTime = 0.15f;
};
