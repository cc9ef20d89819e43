#pragma once
// The kinds of piece a player learns one by one: striped blocks that must
// fall, dotted ones that must stay, framed ones that may do either, and the
// bomb, glass and vortex. A piece's kind follows from its component and its
// fall flags, so a level needs to declare nothing.
#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/vec4.hpp>

class Entity;

enum class PieceKind : uint8_t { MustFall, MustStay, EitherWay, Bomb, Glass, Vortex };
inline constexpr int kPieceKindCount = 6;

PieceKind KindOf(const Entity& entity);
// "must_fall", "must_stay", "either_way", "bomb", "glass", "vortex".
const char* PieceName(PieceKind kind);
std::optional<PieceKind> PieceFromName(std::string_view name);
// One bit per kind, for sets of kinds.
inline constexpr int PieceBit(PieceKind kind) { return 1 << static_cast<int>(kind); }
// The colour the piece is drawn in: the first material colour on it or below (white when none).
glm::vec4 PieceColor(const Entity& entity);
