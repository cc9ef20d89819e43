#pragma once
// LevelMap: every level on one scrolling page. Levels up to the highest one
// reached ("MAX_LEVEL") can be played again from here and show their best
// stars; that highest one is marked as the next, and its button goes back to
// it (in a later round too); the levels after it are locked. The page reads
// the store only when it opens, so an open map costs nothing per frame.
// Scene fields: _page (the map screen, inactive until opened), _scroll (its
// scroll view, whose content holds one node per level, in order), colours
// _reachedColor, _nextColor, _lockedColor, _earnedColor, _missingColor.
// A node is a button (calling Play with its level index) with children
// "Number", "Lock", "Marker" and "Stars" (whose children are the stars). The
// content's "Map Path" holds a dot between each pair of neighbouring nodes.
#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace platform {
class ScrollRect;
}

class LevelMap : public platform::Component {
public:
    static constexpr float kFadeDuration = 0.25f;
    static constexpr float kMarkedScale = 1.15f;

    void Open();
    void Close();
    // Plays level `index` (a node's button); the marked node plays the highest level reached.
    void Play(int index);

    // The highest level index reached and the list entry it plays.
    int Frontier() const;
    // Whether the node of entry `slot` can be played.
    bool IsReached(int slot) const;

    void VisitFields(platform::FieldVisitor& v) override;
    void DumpState(nlohmann::json& out) const override;

private:
    void Refresh();
    int LevelCount() const;

    platform::Ref<platform::GameObject> _page;
    platform::Ref<platform::ScrollRect> _scroll;
    platform::Color _reachedColor{0.10f, 0.78f, 0.74f, 1.0f};
    platform::Color _nextColor{1.0f, 0.58f, 0.20f, 1.0f};
    platform::Color _lockedColor{0.36f, 0.40f, 0.54f, 1.0f};
    platform::Color _earnedColor{1.0f, 0.84f, 0.29f, 1.0f};
    platform::Color _missingColor{1.0f, 1.0f, 1.0f, 0.22f};
    bool _warnedNodes = false;
};
