/*
 * Decides whether an object may be used or hit by walking from it up through its parents and
 * testing one flag on each live, enabled group.
 */
#include "platform/ui/canvas_group.h"

#include "platform/core/game_object.h"
#include "platform/scene/field_visitor.h"

namespace platform {

void CanvasGroup::VisitFields(FieldVisitor& v) {
    v("_alpha", _alpha);
    v("_interactable", _interactable);
    v("_blocksRaycasts", _blocksRaycasts);
    v("_ignoreParentGroups", _ignoreParentGroups);
}

namespace {
// The first refusing group makes the answer false; with no groups the answer is true.
template <class F>
bool AllGroups(const GameObject& go, F&& flag) {
    for (const Transform* t = &go.GetTransform(); t; t = t->Parent()) {
        for (auto& c : t->GetGameObject().Components()) {
            const CanvasGroup* g = ComponentCast<CanvasGroup>(c.get());
            if (!g || c->IsDestroying() || !g->Enabled()) continue;
            if (!flag(*g)) return false;
            // Checked after the group's own flag, so a group that ignores its parents still
            // applies itself and only cuts off those further up.
            if (g->IgnoreParentGroups()) return true;
        }
    }
    return true;
}
}  // namespace

bool GroupsAllowInteraction(const GameObject& go) {
    return AllGroups(go, [](const CanvasGroup& g) { return g.Interactable(); });
}

bool GroupsBlockRaycasts(const GameObject& go) {
    return AllGroups(go, [](const CanvasGroup& g) { return g.BlocksRaycasts(); });
}

}  // namespace platform
