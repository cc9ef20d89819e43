#include "game/progress/progress_registry.h"

#include "game/progress/finale.h"
#include "game/progress/level_map.h"
#include "game/progress/level_stars.h"
#include "platform/scene/component_registry.h"

void RegisterProgress() {
    using platform::ComponentRegistry;
    ComponentRegistry::Register<LevelStars>("LevelStars");
    ComponentRegistry::Register<LevelMap>("LevelMap")
        .Operation("Open", &LevelMap::Open)
        .Operation("Close", &LevelMap::Close)
        .Operation("Play", &LevelMap::Play);
    ComponentRegistry::Register<Finale>("Finale").Operation("Show", &Finale::Show).Operation("Close", &Finale::Close);
}
