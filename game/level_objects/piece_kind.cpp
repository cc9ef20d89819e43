/*
 * Classifies a piece by its components and fall flags, translates kinds to and from names, and
 * finds a piece's colour.
 */
#include "game/level_objects/piece_kind.h"

#include "game/level_objects/bomb_entity.h"
#include "game/level_objects/destroy_on_ball_hit_entity.h"
#include "game/level_objects/entity.h"
#include "game/level_objects/vortex_entity.h"
#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace {
// Indexed by the PieceKind value, so the order must match the enum; Bomb is 3 and gives "bomb".
constexpr const char* kNames[kPieceKindCount] = {"must_fall", "must_stay", "either_way", "bomb", "glass", "vortex"};
}

PieceKind KindOf(const Entity& entity) {
    const platform::GameObject& go = entity.GetGameObject();
    // The special components are tested before the flags, because they are entities with fall
    // flags too: a bomb with the default _mustFall would otherwise count as MustFall.
    if (go.GetComponent<BombEntity>()) return PieceKind::Bomb;
    if (go.GetComponent<DestroyOnBallHitEntity>()) return PieceKind::Glass;
    if (go.GetComponent<VortexEntity>()) return PieceKind::Vortex;
    if (entity.DontCareAboutFall()) return PieceKind::EitherWay;
    return entity.MustFall() ? PieceKind::MustFall : PieceKind::MustStay;
}

const char* PieceName(PieceKind kind) { return kNames[static_cast<int>(kind)]; }

std::optional<PieceKind> PieceFromName(std::string_view name) {
    for (int i = 0; i < kPieceKindCount; ++i)
        if (name == kNames[i]) return static_cast<PieceKind>(i);
    // The match is exact, so an empty or misspelled name ends here.
    return std::nullopt;
}

glm::vec4 PieceColor(const Entity& entity) {
    auto* renderer = entity.GetGameObject().GetComponentInChildren<platform::MeshRenderer>();
    const platform::Material* material = renderer ? renderer->SharedMaterial().get() : nullptr;
    return material ? material->GetColor("_Color") : glm::vec4(1.0f);
}
