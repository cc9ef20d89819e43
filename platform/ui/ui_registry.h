#pragma once
// Registration of the interface unit, called once at start-up.
namespace platform {

// Component types: RectTransform, Canvas, CanvasGroup, Image, Text, Button,
// InputField, HorizontalLayoutGroup, VerticalLayoutGroup, LayoutElement,
// ContentSizeFitter, EventSystem. Safe to call more than once.
void RegisterUiComponents();
// Frame hooks (Input: UiSystem::ProcessInput; Tweens: TweenSystem::Advance;
// RenderOverlay order 0: UiSystem::Render) and the scripted "press" resolver.
// Adds the hooks each time it is called: call it once.
void InstallUiFrameHooks();
// Both of the above; RegisterPlatform calls this.
void RegisterUi();

}  // namespace platform
