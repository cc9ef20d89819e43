#pragma once
// Lets assets/settings/renderer.json create "BackgroundRenderFeature".
// Must run before the render system loads its settings (RegisterGame does).
void RegisterBackground();
