// Without a renderer nothing is drawn, so nothing is built for drawing: no
// layout pass of Render, no quads, no font atlas. Buttons still take presses.
#include <gtest/gtest.h>

#include "platform/ui/font.h"
#include "platform/ui/ui_system.h"
#include "tests/ui/ui_fixture.h"

using namespace platform;

namespace {

class UiDrawingTest : public test::UiTest {
protected:
    void LoadLabel() {
        Load("label", R"({"objects": [
          {"id": 50, "name": "Probe", "components": [{"type": "UiProbe"}]},
          {"name": "Events", "components": [{"type": "EventSystem"}]},
          {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Button", "components": [
              {"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]},
              {"type": "Image"},
              {"type": "Button", "_onClick": [{"target": 50, "component": "UiProbe", "operation": "Add", "argument": 1}]}]},
            {"name": "Label", "components": [{"type": "RectTransform", "_sizeDelta": [400, 100]},
                                             {"type": "Text", "_text": "label"}]}]}]})");
    }
};

TEST_F(UiDrawingTest, HeadlessFramesBuildNoQuadsAndNoFontAtlasButButtonsStillWork) {
    Fonts::Clear();
    UiSystem::SetDrawing(UiSystem::Drawing::WhenRendered);  // no renderer in this process
    LoadLabel();
    Frames(3);
    EXPECT_FALSE(UiSystem::IsDrawing());
    EXPECT_EQ(UiSystem::LastQuadCount(), 0u);
    EXPECT_EQ(Fonts::AtlasCount(), 0);
    Tap({540, 960});
    EXPECT_EQ(test::UiProbe::calls.size(), 1u) << "presses are laid out on demand";

    UiSystem::SetDrawing(UiSystem::Drawing::Always);
    Frames(1);
    EXPECT_GT(UiSystem::LastQuadCount(), 0u);
    EXPECT_GT(Fonts::AtlasCount(), 0);
}

}  // namespace
