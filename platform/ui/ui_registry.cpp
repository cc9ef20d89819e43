/*
 * Connects the interface to the rest of the platform. Component types go to the registry under the
 * names scene files use, per-frame work goes to the frame hooks, and glyph and picture preparation
 * goes to the app's start and to scene prebuilding. The hooks and preparers hold no state of their
 * own: they forward to static functions or to the object they are given.
 */
#include "platform/ui/ui_registry.h"

#include "platform/app/app.h"
#include "platform/app/frame_activity.h"
#include "platform/app/frame_hooks.h"
#include "platform/input/input_script.h"
#include "platform/scene/component_registry.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/scene/scene_prebuild.h"
#include "platform/ui/text_prewarm.h"
#include "platform/ui/ui_system.h"

namespace platform {

void RegisterUiComponents() {
    ComponentRegistry::Register<RectTransform>("RectTransform");
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
    ComponentRegistry::Register<Image>("Image");
    // An operation listed here can be named by a UiCall in a scene file, such as a button that
    // sets a label's text; other methods of the type cannot be reached that way.
    ComponentRegistry::Register<Text>("Text").Operation("SetText", &Text::SetText);
    ComponentRegistry::Register<Button>("Button").Operation("Click", &Button::Click);
    ComponentRegistry::Register<InputField>("InputField")
        .Operation("ActivateInputField", &InputField::ActivateInputField)
        .Operation("DeactivateInputField", &InputField::DeactivateInputField)
        .Operation("SetText", &InputField::SetText);
    ComponentRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    ComponentRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    ComponentRegistry::Register<LayoutElement>("LayoutElement");
    ComponentRegistry::Register<ContentSizeFitter>("ContentSizeFitter");
    ComponentRegistry::Register<EventSystem>("EventSystem");
    ComponentRegistry::Register<ScrollRect>("ScrollRect");
}

void InstallUiFrameHooks() {
    FrameHooks::Add(FrameStage::Input, {nullptr, "ui.input"}, [] { UiSystem::ProcessInput(); });
    FrameHooks::Add(FrameStage::Tweens, {nullptr, "tweens"}, [] { TweenSystem::Advance(); });
    FrameHooks::Add(FrameStage::RenderOverlay, {nullptr, "ui.render"}, [] { UiSystem::Render(); }, 0);
    // A focused field's caret blinks.
    FrameActivity::AddProbe("text field", [] { return InputField::Focused() != nullptr; });
    // Lets an input script press an element by name or by path ending, such as "Panel/Ok". Each
    // lookup runs a full layout pass, so the rectangle is current even before anything was
    // rendered. The caller may pass null to ask only whether the element exists.
    InputScript::SetObjectResolver([](std::string_view name, ScreenRect* rect) {
        UiRect r;
        if (!UiSystem::FindScreenRect(name, r)) return false;
        if (rect) *rect = {r.min, r.max};
        return true;
    });
}

void RegisterUi() {
    RegisterUiComponents();
    InstallUiFrameHooks();
    // Render makes the same call for scenes that arrive later; running it here keeps the first
    // scene's glyph work out of the first frame.
    App::AddBeforeFirstFrameHook([] { TextPrewarm::ForNewScenes(); });
    // ForObject does not mark the scene as prepared, so ForNewScenes still goes through it once it
    // is loaded.
    ScenePrebuild::AddPreparer(&TextPrewarm::ForObject);
    // Pictures are decoded ahead too, shown or hidden, where they will be drawn.
    ScenePrebuild::AddPreparer([](GameObject& object) {
        // GetSprite is called for its side effect and the result is dropped; the drawing test
        // spares headless runs the decoding.
        if (Image* image = object.GetComponent<Image>(); image && UiSystem::IsDrawing()) image->GetSprite();
    });
}

}  // namespace platform
