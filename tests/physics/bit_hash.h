#pragma once
// A hash of exact float bits (FNV-1a style), so two runs compare equal only
// when every pose is the same to the last bit.
#include <cstdint>
#include <cstring>

#include <glm/vec3.hpp>

namespace physics_test {

inline uint64_t Mix(uint64_t h, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return (h ^ bits) * 1099511628211ull;
}

inline uint64_t Mix(uint64_t h, glm::vec3 v) { return Mix(Mix(Mix(h, v.x), v.y), v.z); }

}  // namespace physics_test
