/*
 * Computes the rectangle, screen mapping and opacity of each active object under the root
 * canvases, as a flat list with parents before children. Walker goes down the tree: an object
 * first fits its own size, then gets its rectangle, then arranges its children, whose rectangles
 * depend on what the arranging wrote. Preferred and GroupSize call each other to measure nested
 * groups from the inside out. Widths are settled before heights throughout, because the height of
 * wrapped text depends on its width.
 */
#include "platform/ui/ui_layout.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"

namespace platform {

namespace {

template <class T>
T* Enabled(const GameObject& go) {
    T* c = go.GetComponent<T>();
    return c && c->Enabled() ? c : nullptr;
}

// Children that fail this test take neither room nor spacing in a group, though the walk still
// visits those that are active and not being destroyed.
bool TakesPart(const GameObject& go) {
    if (!go.ActiveInHierarchy() || go.IsDestroying()) return false;
    const LayoutElement* le = Enabled<LayoutElement>(go);
    return !(le && le->IgnoreLayout()) && go.GetComponent<RectTransform>();
}

std::vector<GameObject*> LaidOutChildren(const GameObject& go) {
    std::vector<GameObject*> out;
    for (Transform* t : go.GetTransform().Children()) {
        if (TakesPart(t->GetGameObject())) out.push_back(&t->GetGameObject());
    }
    return out;
}

// The size an element has without a layout telling it otherwise.
float NaturalSize(const GameObject& go, int axis) {
    const RectTransform* rt = go.GetComponent<RectTransform>();
    if (!rt) return 0.0f;
    // With equal anchors the size delta is the size itself; with anchors apart it is only a
    // difference from the parent's span, so the computed rectangle has to be used.
    if (rt->AnchorMin()[axis] == rt->AnchorMax()[axis]) return rt->SizeDelta()[axis];
    return rt->Rect().Size()[axis];  // stretched: last pass's size
}

// Gives 0, 0.5 or 1 from the left or from the top: MiddleRight (5) is 1 on x and 0.5 on y.
float AlignFraction(TextAnchor a, int axis) {
    int i = axis == 0 ? int(a) % 3 : int(a) / 3;
    return float(i) * 0.5f;
}

float PaddingSum(const RectOffset& p, int axis) { return axis == 0 ? p.left + p.right : p.top + p.bottom; }

struct ChildPlan {
    GameObject* go;
    glm::vec2 size;
    float flexible;
};

// Sizes of a group's children, x before y so that wrapped text knows its width. When
// arranging, the cross axis is fitted to the inner area; when measuring the group's
// preferred height, only a column's widths are (so its text wraps as it will).
enum class Plan { Arrange, MeasureWidth, MeasureHeight };

std::vector<ChildPlan> PlanChildren(const LayoutGroup& g, const GameObject& go, glm::vec2 inner, float scale,
                                    Plan plan) {
    int a = g.Axis();
    std::vector<ChildPlan> plans;
    for (GameObject* child : LaidOutChildren(go)) {
        ChildPlan p{child, {0, 0}, 0};
        for (int axis = 0; axis < 2; ++axis) {
            float size;
            if (!g.ControlsChildSize(axis)) {
                size = NaturalSize(*child, axis);
            } else {
                // p.size.x is still 0 on the x pass; on the y pass it holds the width just chosen,
                // which is what the text wraps at.
                size = UiLayout::Preferred(*child, axis, p.size.x, scale);
                const LayoutElement* le = Enabled<LayoutElement>(*child);
                bool stretch = g.ForcesExpand(axis) || (le && le->FlexibleSize(axis) > 0);
                // In a column 200 wide inside, a child that prefers 260 is cut to 200 and one that
                // prefers 120 stays at 120, or becomes 200 when stretched. Along the group's own
                // axis nothing is fitted here; Arrange shares out that space.
                bool fit = axis != a && (plan == Plan::Arrange || (plan == Plan::MeasureHeight && axis == 0 && inner.x > 0));
                if (fit) size = stretch ? inner[axis] : std::min(size, inner[axis]);
                // Applied last, so a minimum wins over the fit and may push the child past the
                // inner area.
                if (le && le->MinSize(axis) >= 0) size = std::max(size, le->MinSize(axis));
            }
            p.size[axis] = size;
        }
        const LayoutElement* le = Enabled<LayoutElement>(*child);
        // Forced expansion gives each child a weight of at least 1; a larger weight of its own
        // still counts.
        p.flexible = g.ForcesExpand(a) ? 1.0f : 0.0f;
        if (le && le->FlexibleSize(a) > 0) p.flexible = std::max(p.flexible, le->FlexibleSize(a));
        plans.push_back(p);
    }
    return plans;
}

// Along the group's axis sizes add up, across it the largest counts. Children of 50 and 70 with
// spacing 10 and padding 5 + 5 need 50 + 70 + 10 + 10 = 140 along and 70 + 10 = 80 across.
float GroupSize(const LayoutGroup& g, const GameObject& go, int axis, float width, float scale) {
    glm::vec2 inner{width - PaddingSum(g.Padding(), 0), 0.0f};
    std::vector<ChildPlan> plans = PlanChildren(g, go, inner, scale, axis == 0 ? Plan::MeasureWidth : Plan::MeasureHeight);
    float total = 0.0f;
    if (axis == g.Axis()) {
        for (const auto& p : plans) total += p.size[axis];
        if (!plans.empty()) total += g.Spacing() * float(plans.size() - 1);
    } else {
        for (const auto& p : plans) total = std::max(total, p.size[axis]);
    }
    return total + PaddingSum(g.Padding(), axis);
}

void Arrange(const LayoutGroup& g, const GameObject& go, const UiRect& rect, float scale) {
    int a = g.Axis(), c = 1 - a;
    const RectOffset& pad = g.Padding();
    glm::vec2 inner = rect.Size() - glm::vec2(PaddingSum(pad, 0), PaddingSum(pad, 1));
    std::vector<ChildPlan> plans = PlanChildren(g, go, inner, scale, Plan::Arrange);
    if (plans.empty()) return;
    float total = g.Spacing() * float(plans.size() - 1), weights = 0.0f;
    for (const auto& p : plans) {
        total += p.size[a];
        weights += p.flexible;
    }
    // For an inner length of 300, children of 50 and 70 and spacing 10, extra is 170. Equal
    // weights make slots of 135 and 155, which with the spacing fill 300. Without weights the
    // whole block moves instead, by 85 when centred. A negative extra also goes by the alignment,
    // so a centred block overflows equally at both ends.
    float extra = inner[a] - total;
    float start = 0.0f;
    if (extra <= 0.0f || weights <= 0.0f) start = extra * AlignFraction(g.ChildAlignment(), a);
    float cursor = (a == 0 ? pad.left : pad.top) + start;
    for (auto& p : plans) {
        float slot = p.size[a];
        if (extra > 0.0f && weights > 0.0f) {
            slot += extra * p.flexible / weights;
            // A child whose size the group does not control keeps it and is aligned within its
            // wider slot.
            if (g.ControlsChildSize(a)) p.size[a] = slot;
        }
        RectTransform* rt = p.go->GetComponent<RectTransform>();
        RectLayout l = rt->Layout();
        float along = cursor + (slot - p.size[a]) * AlignFraction(g.ChildAlignment(), a);
        float across = (c == 0 ? pad.left : pad.top) + (inner[c] - p.size[c]) * AlignFraction(g.ChildAlignment(), c);
        SetInsetAndSize(l, a, along, p.size[a]);
        SetInsetAndSize(l, c, across, p.size[c]);
        rt->SetLayout(l);
        cursor += slot + g.Spacing();
    }
}

void FitSelf(RectTransform& rt, const ContentSizeFitter& fit, const UiRect& parent, float scale) {
    GameObject& go = rt.GetGameObject();
    for (int axis = 0; axis < 2; ++axis) {
        FitMode mode = fit.Fit(axis);
        if (mode == FitMode::Unconstrained) continue;
        // Computed anew for each axis, so the y pass measures with the width that the x pass has
        // just set.
        float width = ComputeRect(parent, rt.Layout()).Size().x;
        float size = mode == FitMode::PreferredSize ? UiLayout::Preferred(go, axis, width, scale)
                                                    : UiLayout::Minimum(go, axis);
        glm::vec2 delta = rt.SizeDelta();
        // Takes off the part of the size that the anchors already give: anchors 0 to 1 in a parent
        // of 400 and a wanted size of 150 need a delta of -250.
        delta[axis] = size - (rt.AnchorMax()[axis] - rt.AnchorMin()[axis]) * parent.Size()[axis];
        rt.SetSizeDelta(delta);
    }
}

float GroupOpacity(const GameObject& go, float parent) {
    float opacity = parent;
    for (auto& c : go.Components()) {
        const CanvasGroup* g = ComponentCast<CanvasGroup>(c.get());
        if (!g || c->IsDestroying() || !g->Enabled()) continue;
        // Under a parent at 0.5, a group with alpha 0.5 gives 0.25, or 0.5 when it ignores parent
        // groups.
        opacity = g->IgnoreParentGroups() ? g->Alpha() : opacity * g->Alpha();
    }
    return opacity;
}

struct Walker {
    UiFrame& frame;
    Canvas* canvas;
    float scale;

    // An inactive object ends the walk for its whole subtree. The root keeps the canvas rectangle
    // and its own scale is not applied; an object without a RectTransform takes over its parent's
    // rectangle.
    void Visit(GameObject& go, const UiRect& parentRect, const UiMapping& parentMap, float parentOpacity,
               bool isRoot) {
        if (!go.ActiveInHierarchy() || go.IsDestroying()) return;
        RectTransform* rt = go.GetComponent<RectTransform>();
        UiRect rect = parentRect;
        glm::vec2 pivot = parentRect.Center();
        if (rt && !isRoot) {
            if (const ContentSizeFitter* fit = Enabled<ContentSizeFitter>(go)) FitSelf(*rt, *fit, parentRect, scale);
            RectLayout l = rt->Layout();
            rect = ComputeRect(parentRect, l);
            pivot = PivotPoint(parentRect, l);
        }
        UiMapping map = parentMap;
        if (!isRoot) {
            glm::vec3 s = go.GetTransform().LocalScale();
            if (s.x != 1.0f || s.y != 1.0f) map = parentMap.ScaledAbout(pivot, {s.x, s.y});
        }
        float opacity = GroupOpacity(go, parentOpacity);
        // An index and not a reference, because visiting the children appends to the vector and
        // may move its elements.
        size_t index = frame.elements.size();
        UiElement e;
        e.object = &go;
        e.rect = rt;
        e.canvas = canvas;
        e.ctx = {rect, map, scale, opacity};
        e.screenRect = map.Apply(rect);
        frame.elements.push_back(e);
        if (rt) rt->SetLayoutResult(rect, e.screenRect, map, pivot, opacity, canvas);
        // Must come before the children are visited, since each child's rectangle is computed from
        // the layout written here.
        if (const LayoutGroup* g = Enabled<LayoutGroup>(go)) Arrange(*g, go, rect, scale);
        for (Transform* child : go.GetTransform().Children()) {
            Visit(child->GetGameObject(), rect, map, opacity, false);
        }
        // One past the last descendant: an element at 4 with three descendants gets 8, so a
        // subtree can be skipped in one step.
        frame.elements[index].subtreeEnd = frame.elements.size();
    }
};

}  // namespace

std::vector<Canvas*> UiLayout::RootCanvases() {
    std::vector<Canvas*> roots;
    RootCanvases(roots);
    return roots;
}

void UiLayout::RootCanvases(std::vector<Canvas*>& roots) {
    roots.clear();
    for (Canvas* c : Canvas::AllEnabled()) {
        if (!c->IsActiveAndEnabled() || c->IsDestroying() || c->GetGameObject().IsDestroying()) continue;
        bool nested = false;
        // Any enabled canvas further up makes this one nested; it is then walked as part of that
        // tree, under the root's scale.
        for (Transform* t = c->GetTransform().Parent(); t && !nested; t = t->Parent()) {
            Canvas* above = t->GetGameObject().GetComponent<Canvas>();
            nested = above && above->Enabled();
        }
        if (!nested) roots.push_back(c);
    }
    // Stable, so canvases with the same sort order keep the order in which they were listed.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortOrder() < b->SortOrder(); });
}

UiFrame UiLayout::Run(glm::vec2 screen) {
    UiFrame frame;
    Run(screen, frame);
    return frame;
}

// Clears and refills the caller's frame, which lets its storage be reused. The list of roots is
// shared between calls, so this must not be called again from within a running pass: the inner
// call would clear the list being walked.
void UiLayout::Run(glm::vec2 screen, UiFrame& frame) {
    static std::vector<Canvas*> roots;  // the frame's own list, kept
    frame.screen = screen;
    frame.elements.clear();
    RootCanvases(roots);
    for (Canvas* canvas : roots) {
        float scale = canvas->ScaleFactor(screen);
        Walker w{frame, canvas, scale};
        w.Visit(canvas->GetGameObject(), canvas->RootRect(screen), UiMapping{{scale, scale}, {0, 0}}, 1.0f, true);
    }
}

float UiLayout::Preferred(GameObject& go, int axis, float width, float scale) {
    const LayoutElement* le = Enabled<LayoutElement>(go);
    // An explicit preferred size ends the search at once; neither the contents nor the minimum
    // size is looked at.
    if (le && le->PreferredSize(axis) >= 0) return le->PreferredSize(axis);
    // Stays at -1 until a group or graphic has answered, so an answer of 0 counts and only an
    // object with neither falls back to its natural size. With several answers the largest wins.
    float best = -1.0f;
    if (const LayoutGroup* g = Enabled<LayoutGroup>(go)) best = GroupSize(*g, go, axis, width, scale);
    for (auto& c : go.Components()) {
        Graphic* graphic = ComponentCast<Graphic>(c.get());
        if (!graphic || c->IsDestroying() || !graphic->Enabled()) continue;
        glm::vec2 p = graphic->PreferredSize(scale, axis == 1 ? width : 0.0f);
        best = std::max(best, p[axis]);
    }
    if (best < 0.0f) best = NaturalSize(go, axis);
    if (le && le->MinSize(axis) >= 0) best = std::max(best, le->MinSize(axis));
    return best;
}

// Uses the element's own minimum, or else adds up the children's minimums in the way GroupSize
// does with preferred sizes. Graphics do not count, so a plain label without a minimum gives 0,
// and an empty group gives its padding.
float UiLayout::Minimum(GameObject& go, int axis) {
    const LayoutElement* le = Enabled<LayoutElement>(go);
    if (le && le->MinSize(axis) >= 0) return le->MinSize(axis);
    const LayoutGroup* g = Enabled<LayoutGroup>(go);
    if (!g) return 0.0f;
    float total = 0.0f;
    auto children = LaidOutChildren(go);
    for (GameObject* child : children) {
        float m = Minimum(*child, axis);
        total = axis == g->Axis() ? total + m : std::max(total, m);
    }
    if (axis == g->Axis() && !children.empty()) total += g->Spacing() * float(children.size() - 1);
    return total + PaddingSum(g->Padding(), axis);
}

}  // namespace platform
