#include "platform/ui/ui_system.h"

#include <memory>

#include "platform/core/changes.h"
#include "platform/core/game_object.h"
#include "platform/render/render_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text_prewarm.h"
#include "platform/ui/ui_batch.h"

namespace platform {

namespace {

// A focused field's caret goes over its children: open until its subtree ends.
struct Open {
    const InputField* field;
    size_t end;
    float scale;
};

struct State {
    glm::vec2 screenOverride{0.0f};
    std::unique_ptr<UiBatchSubmitter> submitter;
    size_t lastQuads = 0;
    // Render's buffers, kept from frame to frame so a steady frame allocates nothing.
    UiFrame frame;
    DrawList list;
    std::vector<Open> open;
    // What the kept list was built from; the same again means the same quads.
    bool built = false;
    uint64_t version = 0;
    glm::vec2 screen{0.0f};
    bool builtFocused = false;
    size_t rebuilds = 0;
};

State& S() {
    static State state;
    return state;
}

void ApplyTints() {
    for (Selectable* s : Selectable::AllEnabled()) s->ApplyTint();
}

void Draw(const UiFrame& frame, DrawList& list, std::vector<Open>& open) {
    list.Clear();
    open.clear();
    auto closeBefore = [&](size_t index) {
        while (!open.empty() && open.back().end <= index) {
            open.back().field->BuildCaret(open.back().scale, list);
            open.pop_back();
        }
    };
    for (size_t i = 0; i < frame.elements.size(); ++i) {
        closeBefore(i);
        const UiElement& e = frame.elements[i];
        // Wholly off the screen (a long scrolled list, a cover slid away): nothing to see.
        const UiRect& r = e.screenRect;
        if (r.max.x < 0.0f || r.max.y < 0.0f || r.min.x > frame.screen.x || r.min.y > frame.screen.y) continue;
        for (auto& c : e.object->Components()) {
            Graphic* g = ComponentCast<Graphic>(c.get());
            if (g && !c->IsDestroying() && g->Enabled()) g->BuildMesh(e.ctx, list);
        }
        if (const InputField* f = e.object->GetComponent<InputField>(); f && f->IsFocused()) {
            open.push_back({f, e.subtreeEnd, e.ctx.canvasScale});
        }
    }
    closeBefore(frame.elements.size());
}

}  // namespace

glm::vec2 UiSystem::ScreenSize() {
    if (S().screenOverride.x > 0 && S().screenOverride.y > 0) return S().screenOverride;
    return glm::vec2(RenderSystem::ScreenSize());
}

void UiSystem::SetScreenSizeOverride(glm::vec2 pixels) { S().screenOverride = pixels; }

void UiSystem::ProcessInput() { UiEvents::Process(); }

UiFrame UiSystem::UpdateLayout() { return UiLayout::Run(ScreenSize()); }

DrawList UiSystem::BuildDrawList() {
    ApplyTints();
    UiFrame frame = UpdateLayout();
    DrawList list;
    std::vector<Open> open;
    Draw(frame, list, open);
    return list;
}

UiBatchSubmitter& UiSystem::Submitter() {
    Batch();
    return *S().submitter;
}

SpriteBatch& UiSystem::Batch() {
    State& s = S();
    if (!s.submitter) s.submitter = std::make_unique<UiBatchSubmitter>(RenderSystem::Sprites());
    return RenderSystem::Sprites();
}

namespace {
UiSystem::Drawing g_drawing = UiSystem::Drawing::WhenRendered;
}

void UiSystem::SetDrawing(Drawing mode) { g_drawing = mode; }

bool UiSystem::IsDrawing() {
    switch (g_drawing) {
        case Drawing::Always: return true;
        case Drawing::Never: return false;
        case Drawing::WhenRendered: break;
    }
    return RenderSystem::HasRenderer();
}

void UiSystem::Render() {
    if (!IsDrawing() || Canvas::AllEnabled().empty()) {
        S().lastQuads = 0;
        return;
    }
    TextPrewarm::ForNewScenes();
    State& s = S();
    ApplyTints();
    const glm::vec2 screen = ScreenSize();
    // A focused field's caret blinks with time, so it is built every frame,
    // and once more when the focus has gone.
    const bool focused = InputField::Focused() != nullptr;
    if (!s.built || s.version != Changes::Version() || s.screen != screen || focused || s.builtFocused) {
        s.builtFocused = focused;
        // Taken before the pass: anything the pass itself moves (a fitted size,
        // a new rectangle) means one more pass, until the layout holds still.
        s.version = Changes::Version();
        s.screen = screen;
        UiLayout::Run(screen, s.frame);
        Draw(s.frame, s.list, s.open);
        s.built = true;
        ++s.rebuilds;
    }
    SpriteBatch& batch = Batch();
    size_t before = batch.Quads().size();
    s.submitter->Submit(s.list);  // the render unit flushes the batch after every overlay
    S().lastQuads = batch.Quads().size() - before;
}

size_t UiSystem::LastQuadCount() { return S().lastQuads; }

size_t UiSystem::Rebuilds() { return S().rebuilds; }

bool UiSystem::FindScreenRect(std::string_view name, UiRect& out) {
    UiFrame frame = UpdateLayout();
    bool path = name.find('/') != std::string_view::npos;
    for (const UiElement& e : frame.elements) {
        if (!e.rect) continue;
        const GameObject& go = *e.object;
        bool match = go.Name() == name;
        if (path) {
            std::string full = go.HierarchyPath();
            match = full == name || (full.size() > name.size() && full.ends_with(name) &&
                                     full[full.size() - name.size() - 1] == '/');
        }
        if (match) {
            out = e.screenRect;
            return true;
        }
    }
    return false;
}

void UiSystem::Reset() {
    UiEvents::Reset();
    if (InputField* f = InputField::Focused()) f->DeactivateInputField();
    if (S().submitter) S().submitter->Forget();
    S().screenOverride = {0, 0};
    S().lastQuads = 0;
    S().built = false;
    TextPrewarm::Reset();
}

}  // namespace platform
