#pragma once
// PieceCard: the small card under the goal line that introduces a kind of
// piece the first time the player meets it. Its swatch takes the colour the
// level draws that piece in; its text names the piece.
// Scene fields: _piece (a piece name: "must_stay", "either_way", "bomb",
// "glass", "vortex"), _swatch (the image tinted with the piece's colour),
// _firstLevel (the index of the first level that has the piece; past it the
// piece is no news, whatever the store says, as for a save older than the
// cards; -1: no such level).
#include <optional>
#include <string>

#include <glm/vec4.hpp>

#include "game/level_objects/piece_kind.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {
class Image;
}

class PieceCard : public platform::Component {
public:
    std::optional<PieceKind> Kind() const { return PieceFromName(_piece); }
    // True when the piece can still be news on the level with index `level`.
    bool NewOn(int level) const { return _firstLevel < 0 || level <= _firstLevel; }
    // Shows the card with its swatch in `color`.
    void Show(const glm::vec4& color);
    void Hide();

    void VisitFields(platform::FieldVisitor& v) override;

private:
    std::string _piece;
    platform::Ref<platform::Image> _swatch;
    int _firstLevel = -1;
};
