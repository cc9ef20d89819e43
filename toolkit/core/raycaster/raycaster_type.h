#pragma once
// RaycasterType: kinds of raycaster, as flags. A target responds to a set of
// them; a raycaster normally carries one. In files: the number (1, 2, 4 or a sum).
#include <cstdint>

namespace Orvane::Core::Raycaster {

enum class RaycasterType : int32_t {
    PLAYER_LOOK_AT = 1,
    GUN_AMMO = 2,
    PLAYER_LOOK_AT_ZOOM = 4,
};

constexpr RaycasterType operator|(RaycasterType a, RaycasterType b) {
    return static_cast<RaycasterType>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr RaycasterType operator&(RaycasterType a, RaycasterType b) {
    return static_cast<RaycasterType>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
// True when the two sets share at least one kind.
constexpr bool Overlaps(RaycasterType a, RaycasterType b) { return static_cast<int32_t>(a & b) != 0; }

}  // namespace Orvane::Core::Raycaster
