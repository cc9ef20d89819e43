// Stars, the level map and the finale.
#include "game/progress/finale.h"
#include "game/progress/level_map.h"
#include "game/progress/level_stars.h"
#include "platform/scene/component_registry.h"

namespace {
// LevelStars needs no operations, as the frame update and the level-end event drive it.
const platform::ComponentRegistrar<LevelStars> kLevelStars("LevelStars");
// Play takes an index, so each node's button passes its own.
const platform::ComponentRegistrar<LevelMap> kLevelMap("LevelMap", [](auto& type) {
    type.Operation("Open", &LevelMap::Open).Operation("Close", &LevelMap::Close).Operation("Play", &LevelMap::Play);
});
// Show is callable too, without a win.
const platform::ComponentRegistrar<Finale> kFinale("Finale", [](auto& type) {
    type.Operation("Show", &Finale::Show).Operation("Close", &Finale::Close);
});
}  // namespace
