// Without a renderer nothing is drawn, so nothing is built for drawing: no
// layout pass of Render, no quads, no font atlas. Buttons still take presses.
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "tests/ui/ui_fixture.h"

using namespace platform;

namespace {

class UiDrawingTest : public test::UiTest {
protected:
    // The button stretches over the whole canvas (anchors 0 to 1, no size delta), so a tap
    // anywhere on the screen is within its rectangle. Its click adds 1 through the probe with id
    // 50, which leaves one entry in UiProbe::calls.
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
    // Atlases are counted across all fonts, so ones left by an earlier test would spoil the zero
    // expected below.
    Fonts::Clear();
    // Replaces the Always mode set by the fixture's SetUp, and has to come before the first frame,
    // which would otherwise draw.
    UiSystem::SetDrawing(UiSystem::Drawing::WhenRendered);  // no renderer in this process
    LoadLabel();
    Frames(3);
    EXPECT_FALSE(UiSystem::IsDrawing());
    EXPECT_EQ(UiSystem::LastQuadCount(), 0u);
    EXPECT_EQ(Fonts::AtlasCount(), 0);
    // The tap runs two more frames, press and then release, still without drawing.
    Tap({540, 960});
    EXPECT_EQ(test::UiProbe::calls.size(), 1u) << "presses are laid out on demand";

    // The same scene now has to yield quads and an atlas in a single frame, which shows that the
    // zeros above came from the mode and not from an empty interface.
    UiSystem::SetDrawing(UiSystem::Drawing::Always);
    Frames(1);
    EXPECT_GT(UiSystem::LastQuadCount(), 0u);
    EXPECT_GT(Fonts::AtlasCount(), 0);
}

// What Render handed the batch, against a list built from scratch now.
void ExpectRenderMatchesAFreshBuild(const std::string& change) {
    // Render adds to the shared batch, so quads already waiting there would be counted along with
    // the new ones.
    UiSystem::Batch().Discard();
    UiSystem::Render();
    const auto got = UiSystem::Batch().Quads();
    UiSystem::Batch().Discard();
    const DrawList fresh = UiSystem::BuildDrawList();
    // A fatal assertion leaves only this helper, and the calling test goes on. It also guards the
    // loop below, which indexes both lists with one counter.
    ASSERT_EQ(got.size(), fresh.Size()) << change;
    for (size_t i = 0; i < got.size(); ++i) {
        for (int k = 0; k < 4; ++k) EXPECT_EQ(got[i].corners[k], fresh.Quads()[i].pos[k]) << change << ", quad " << i;
        EXPECT_EQ(got[i].color, fresh.Quads()[i].color) << change << ", quad " << i;
    }
}

TEST_F(UiDrawingTest, AStillInterfaceIsBuiltOnceAndEveryChangeBuildsItAgain) {
    LoadLabel();
    Frames(3);
    // Rebuilds is a running count, so the tests compare it with an earlier reading and never with
    // a fixed number.
    const size_t settled = UiSystem::Rebuilds();
    Frames(5);
    EXPECT_EQ(UiSystem::Rebuilds(), settled) << "nothing changed, nothing rebuilt";

    GameObject* label = Find("Label");
    GameObject* button = Find("Button");
    // The changes pile up in this order on one scene: the label must be made inactive before it
    // can be active again, and the screen change meets a button already scaled and without its
    // image.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"text", [&] { label->GetComponent<Text>()->SetText("a longer label"); }},
        {"colour", [&] { button->GetComponent<Image>()->SetColor(Color(1, 0, 0, 1)); }},
        {"position", [&] { label->GetComponent<RectTransform>()->SetAnchoredPosition({30, 40}); }},
        {"scale", [&] { button->GetTransform().SetLocalScale({0.5f, 0.5f, 1}); }},
        {"disabled image", [&] { button->GetComponent<Image>()->SetEnabled(false); }},
        {"inactive label", [&] { label->SetActive(false); }},
        {"active again", [&] { label->SetActive(true); }},
        {"screen", [&] { SetScreen(720, 1280); }},
    };
    for (const auto& [name, change] : changes) {
        Frames(2);  // settled: a moved rectangle takes one more pass
        // One more idle frame must leave the count alone, or a rebuild left over from the previous
        // change could pass for the effect of this one.
        const size_t before = UiSystem::Rebuilds();
        Frames(1);
        ASSERT_EQ(UiSystem::Rebuilds(), before) << "still before: " << name;
        change();
        // No frame runs between the change and this call, so Render itself has to notice that its
        // kept list is out of date.
        ExpectRenderMatchesAFreshBuild(name);
        EXPECT_GT(UiSystem::Rebuilds(), before) << name;
    }
    // The caret goes with the focus.
    Load("field", R"({"objects": [{"name": "FieldCanvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Field", "components": [{"type": "RectTransform", "_sizeDelta": [400, 100]}, {"type": "Image"},
                                         {"type": "InputField", "_textComponent": 7}],
         "children": [{"id": 7, "name": "FieldText", "components": [
             {"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]},
             {"type": "Text", "_text": ""}]}]}]}]})");
    InputField* field = Get<InputField>("Field");
    ASSERT_NE(field, nullptr);
    Frames(2);
    // The baseline takes in everything drawn, not just the field, so only the growth after
    // activation says something about the caret.
    const size_t unfocused = UiSystem::LastQuadCount();
    field->ActivateInputField();
    Frames(1);
    ASSERT_GT(UiSystem::LastQuadCount(), unfocused) << "the caret shows";
    field->DeactivateInputField();
    // Again no frame in between: a kept list that still held the caret would differ in size from
    // the fresh one.
    ExpectRenderMatchesAFreshBuild("focus gone");
    // The pointer comes from the first scene, which has to stay loaded beside the field's scene up
    // to here.
    Destroy(label);
    Frames(2);
    ExpectRenderMatchesAFreshBuild("destroyed label");
}

}  // namespace
