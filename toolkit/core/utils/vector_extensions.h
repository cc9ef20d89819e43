#pragma once
// VectorExtensions: swizzles and one-component replacements; each returns a new vector.
//
//   glm::vec2 ground = VectorExtensions::XZ(position);
//   glm::vec3 raised = VectorExtensions::SetY(position, 2.0f);
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Orvane::Core::VectorExtensions {

inline glm::vec2 XY(const glm::vec3& vector) { return {vector.x, vector.y}; }
inline glm::vec2 XZ(const glm::vec3& vector) { return {vector.x, vector.z}; }
inline glm::vec3 XY(const glm::vec2& vector, float zValue) { return {vector.x, vector.y, zValue}; }
inline glm::vec3 XZ(const glm::vec2& vector, float yValue) { return {vector.x, yValue, vector.y}; }

inline glm::vec3 SetX(glm::vec3 vector, float x) { vector.x = x; return vector; }
inline glm::vec3 SetY(glm::vec3 vector, float y) { vector.y = y; return vector; }
inline glm::vec3 SetZ(glm::vec3 vector, float z) { vector.z = z; return vector; }

}  // namespace Orvane::Core::VectorExtensions
