#include "game/level_flow/piece_card.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/scene/field_visitor.h"
#include "platform/ui/image.h"

void PieceCard::Show(const glm::vec4& color) {
    // Glass is nearly clear in the level; on the card it keeps its tint but stays readable.
    if (platform::Image* swatch = _swatch.GetOrNull()) swatch->SetColor({color.r, color.g, color.b, std::max(color.a, 0.8f)});
    GetGameObject().SetActive(true);
}

void PieceCard::Hide() { GetGameObject().SetActive(false); }

void PieceCard::VisitFields(platform::FieldVisitor& v) {
    v("_piece", _piece);
    v("_swatch", _swatch);
    v("_firstLevel", _firstLevel);
}
