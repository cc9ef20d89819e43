/*
 * Computes the fallen share of the pieces that must fall, from 0 to 1.
 */
#include "game/level_flow/level_progress.h"

float LevelProgress(const std::vector<platform::Ref<Entity>>& entities, const Entity::FallLine& fallLine) {
    int mustFall = 0, fallen = 0;
    for (const platform::Ref<Entity>& ref : entities) {
        const Entity* entity = ref.GetOrNull();
        if (!entity || entity->DontCareAboutFall() || !entity->MustFall()) continue;
        ++mustFall;
        if (entity->HasFallen(fallLine)) ++fallen;
    }
    // Avoids dividing by zero; 1 of 4 down gives 0.25.
    return mustFall == 0 ? 1.0f : static_cast<float>(fallen) / static_cast<float>(mustFall);
}
