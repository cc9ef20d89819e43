/*
 * Walks an object's component list with a dynamic_cast per entry and passes over components that
 * are being destroyed, returning either the first match or all of them.
 */
#include "baseline.h"

#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

using namespace platform;

Selectable* BaselineFirstSelectable(const GameObject& go) {
    for (auto& c : go.Components())
        if (auto* s = dynamic_cast<Selectable*>(c.get()); s && !c->IsDestroying()) return s;
    return nullptr;
}

std::vector<Graphic*> BaselineGraphicsByValue(const GameObject& go) {
    std::vector<Graphic*> out;
    BaselineGraphics(go, out);
    return out;
}

void BaselineGraphics(const GameObject& go, std::vector<Graphic*>& out) {
    // Clearing keeps the capacity, so a reused buffer stops allocating.
    out.clear();
    for (auto& c : go.Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && !c->IsDestroying()) out.push_back(g);
}
