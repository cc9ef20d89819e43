// ScrollRect: a finger that travels scrolls the content instead of clicking
// what it went down on; a short tap still clicks; the content glides after a
// flick and stays within its bounds.
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/scroll_rect.h"
#include "tests/ui/ui_fixture.h"

using namespace platform;
using test::UiProbe;

namespace {

// At 1080x1920 (scale 1) the view fills the screen; its content is 5000 tall,
// anchored at the top, with a button in the middle of the first screen.
constexpr const char* kScene = R"({"objects": [
  {"id": 50, "name": "Probe", "components": [{"type": "UiProbe"}]},
  {"name": "Events", "components": [{"type": "EventSystem"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "View", "components": [
      {"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]},
      {"type": "Image", "_color": [0, 0, 0, 0]}, {"type": "ScrollRect", "_content": 60}], "children": [
      {"id": 60, "name": "Content", "components": [
        {"type": "RectTransform", "_anchorMin": [0, 1], "_anchorMax": [1, 1], "_pivot": [0.5, 1], "_sizeDelta": [0, 5000]}],
       "children": [
        {"name": "Item", "components": [
          {"type": "RectTransform", "_anchorMin": [0.5, 1], "_anchorMax": [0.5, 1], "_anchoredPosition": [0, -960],
           "_sizeDelta": [400, 300]},
          {"type": "Image"},
          {"type": "Button", "_onClick": [{"target": 50, "component": "UiProbe", "operation": "Add", "argument": 1}]}]}]}]}]}]})";

class ScrollRectTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(Load("scroll", kScene));
        Frames(1);  // laid out
        scroll = Get<ScrollRect>("View");
        ASSERT_NE(scroll, nullptr);
    }
    // A finger from `from` to `to` in `steps` frames, released on the last.
    void Drag(glm::vec2 from, glm::vec2 to, int steps) {
        const long long id = Input::NewPointerId();
        FrameWith([=] { Input::FeedPointer(id, from.x, from.y, true); });
        for (int i = 1; i <= steps; ++i) {
            const glm::vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
            FrameWith([=] { Input::FeedPointer(id, p.x, p.y, true); });
        }
        FrameWith([=] { Input::FeedPointer(id, to.x, to.y, false); });
    }
    ScrollRect* scroll = nullptr;
};

TEST_F(ScrollRectTest, ATapOnAnItemClicksItAndScrollsNothing) {
    Tap({540, 960});
    EXPECT_EQ(UiProbe::calls, (std::vector<std::string>{"Add 1"}));
    EXPECT_EQ(scroll->Offset(), 0.0f);
}

TEST_F(ScrollRectTest, ADragScrollsWithTheFingerAndTheItemItStartedOnGetsNoClick) {
    Drag({540, 960}, {540, 1360}, 10);  // up: the content follows, later parts come into view
    EXPECT_TRUE(UiProbe::calls.empty()) << "the drag took the finger";
    EXPECT_FALSE(Get<Button>("Item")->IsPressed());
    const float released = scroll->Offset();
    EXPECT_GE(released, 400.0f) << "the finger's 400 units";
    EXPECT_LT(released, 440.0f) << "and one frame of glide";
    Frames(30);
    const float glided = scroll->Offset();
    EXPECT_GT(glided, released) << "it glides on after the release";
    Frames(600);
    const float rested = scroll->Offset();
    Frames(1);
    EXPECT_EQ(scroll->Offset(), rested) << "and comes to rest";
    EXPECT_GE(scroll->Offset(), glided);
}

TEST_F(ScrollRectTest, TheContentStaysWithinItsBounds) {
    Drag({540, 960}, {540, 400}, 6);  // down at the top: nothing above to show
    Frames(60);
    EXPECT_EQ(scroll->Offset(), 0.0f);
    EXPECT_EQ(scroll->MaxOffset(), 5000.0f - 1920.0f);
    scroll->SetOffset(1e6f);
    EXPECT_EQ(scroll->Offset(), scroll->MaxOffset());
    Drag({540, 400}, {540, 1800}, 4);  // a flick up at the bottom
    Frames(120);
    EXPECT_EQ(scroll->Offset(), scroll->MaxOffset());
    scroll->SetOffset(-50.0f);
    EXPECT_EQ(scroll->Offset(), 0.0f);
}

}  // namespace
