#include "platform/ui/ui_system.h"

#include <memory>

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

struct State {
    glm::vec2 screenOverride{0.0f};
    std::unique_ptr<UiBatchSubmitter> submitter;
    size_t lastQuads = 0;
};

State& S() {
    static State state;
    return state;
}

void ApplyTints() {
    for (Selectable* s : Selectable::AllEnabled()) s->ApplyTint();
}

DrawList Draw(const UiFrame& frame) {
    DrawList list;
    // A focused field's caret goes over its children: open until its subtree ends.
    struct Open {
        const InputField* field;
        size_t end;
        float scale;
    };
    std::vector<Open> open;
    auto closeBefore = [&](size_t index) {
        while (!open.empty() && open.back().end <= index) {
            open.back().field->BuildCaret(open.back().scale, list);
            open.pop_back();
        }
    };
    for (size_t i = 0; i < frame.elements.size(); ++i) {
        closeBefore(i);
        const UiElement& e = frame.elements[i];
        for (Graphic* g : e.object->GetComponents<Graphic>()) {
            if (g->Enabled()) g->BuildMesh(e.ctx, list);
        }
        if (const InputField* f = e.object->GetComponent<InputField>(); f && f->IsFocused()) {
            open.push_back({f, e.subtreeEnd, e.ctx.canvasScale});
        }
    }
    closeBefore(frame.elements.size());
    return list;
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
    return Draw(UpdateLayout());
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
    if (UiLayout::RootCanvases().empty() || !IsDrawing()) {
        S().lastQuads = 0;
        return;
    }
    TextPrewarm::ForNewScenes();
    DrawList list = BuildDrawList();
    SpriteBatch& batch = Batch();
    size_t before = batch.Quads().size();
    S().submitter->Submit(list);  // the render unit flushes the batch after every overlay
    S().lastQuads = batch.Quads().size() - before;
}

size_t UiSystem::LastQuadCount() { return S().lastQuads; }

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
    TextPrewarm::Reset();
}

}  // namespace platform
