/*
 * Runs interface tweens frame by frame against a small scene and checks the values they leave in
 * groups, rectangles and images. Each test starts its tweens, advances time with Frames and a
 * fixed step, and compares the state part-way and after the end. The scene has a button inside a
 * fading group and a large cover image; clicks are read back from UiProbe::calls.
 */
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_tweens.h"
#include "tests/ui/ui_fixture.h"

using namespace platform;
using test::UiProbe;

namespace {

class UiTweensTest : public test::UiTest {
protected:
    // The base SetUp registers the component types that the scene text names, so it must run
    // before Load.
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(Load("screen", R"({"objects": [
          {"id": 50, "name": "Probe", "components": [{"type": "UiProbe"}]},
          {"name": "Events", "components": [{"type": "EventSystem"}]},
          {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Buttons", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"}], "children": [
              {"name": "Next", "components": [{"type": "RectTransform", "_sizeDelta": [300, 300]}, {"type": "Image"},
                {"type": "Button", "_onClick": [{"target": 50, "component": "UiProbe", "operation": "Hit"}]}]}]},
            {"name": "Cover", "components": [{"type": "RectTransform", "_pivot": [0, 0.5], "_sizeDelta": [1080, 1920]},
                                              {"type": "Image", "_fillAmount": 1}]}]}]})"));
    }
    // Applies only where it is passed: the two frames of a Tap use the default step of Frames.
    static constexpr double kDt = 0.1;
};

TEST_F(UiTweensTest, ButtonsFadeInAndBecomeUsableWhenTheDelayedFadeStarts) {
    CanvasGroup& group = *Get<CanvasGroup>("Buttons");
    group.SetAlpha(0.0f);
    group.SetInteractable(false);
    // OnStart runs when the delay is over, not when the tween is made, so the group stays unusable
    // until then.
    DoFade(group, 1.0f, 0.5f).SetDelay(1.5f).OnStart([&] { group.SetInteractable(true); });
    Frames(14, kDt);  // 1.4 s
    Tap({450, 960});  // on Next, left of the cover
    EXPECT_TRUE(UiProbe::calls.empty());
    // Time stands at 1.4 s plus the tap's two frames, which together must stay under 0.1 s for the
    // delay to be still running.
    EXPECT_EQ(group.Alpha(), 0.0f);
    Frames(1, kDt);  // past 1.5 s (the taps took two frames)
    EXPECT_TRUE(group.Interactable());
    Tap({450, 960});  // on Next, left of the cover
    EXPECT_EQ(UiProbe::calls, (std::vector<std::string>{"Hit"}));
    Frames(10, kDt);
    EXPECT_EQ(group.Alpha(), 1.0f);
}

TEST_F(UiTweensTest, CoverSlidesByItsAnchorsSideBySide) {
    RectTransform& cover = *Get<RectTransform>("Cover");
    cover.SetAnchorMin({1, 1});
    cover.SetAnchorMax({1, 1});
    // Both anchors get the same start, end, duration and ease, so they can be compared for exact
    // equality on the way.
    DoAnchorMax(cover, {0, 0}, 0.5f);
    DoAnchorMin(cover, {0, 0}, 0.5f);
    Frames(2, kDt);
    EXPECT_GT(cover.AnchorMin().x, 0.0f);
    EXPECT_EQ(cover.AnchorMin(), cover.AnchorMax());
    // Six frames make 0.6 s, past the 0.5 s duration, so the end values must be met exactly.
    Frames(4, kDt);
    EXPECT_EQ(cover.AnchorMin(), glm::vec2(0, 0));
    EXPECT_EQ(cover.AnchorMax(), glm::vec2(0, 0));
    UiSystem::UpdateLayout();
    // The pivot (0, 0.5) of a 1080 by 1920 rectangle sits at (0, 0), so its lower edge is at 0 -
    // 0.5 * 1920 = -960.
    EXPECT_EQ(cover.ScreenRect().min, glm::vec2(0, -960));  // pivot's left edge at the bottom-left corner
}

TEST_F(UiTweensTest, GameTimeTweensFreezeAtScaleZeroAndRealTimeOnesDoNot) {
    Image& image = *Get<Image>("Cover");
    RectTransform& rect = *Get<RectTransform>("Cover");
    DoFillAmount(image, 0.0f, 1.0f).SetEase(Ease::Linear);
    DoSizeDelta(rect, {0, 0}, 1.0f).SetEase(Ease::Linear).SetRealTime().SetSnapping();
    Time::SetScale(0.0);
    // Five frames are 0.5 s of real time and no game time: half of 1080 by 1920 is 540 by 960,
    // while the fill stays at 1.
    Frames(5, kDt);
    EXPECT_EQ(image.FillAmount(), 1.0f);
    EXPECT_EQ(rect.SizeDelta(), glm::vec2(540, 960));  // half-way, whole numbers
    Time::SetScale(1.0);
    Frames(10, kDt);
    EXPECT_EQ(image.FillAmount(), 0.0f);
}

TEST_F(UiTweensTest, DestroyedTargetEndsTheTweenSilently) {
    bool completed = false;
    DoScale(Find("Next")->GetTransform(), 1.3f, 1.0f).OnComplete([&] { completed = true; });
    DoFade(*Get<Graphic>("Next"), 0.0f, 1.0f);
    Frames(3, kDt);
    // Shows that the scale tween was under way, so the missing completion below is due to the
    // destroyed target.
    EXPECT_GT(Find("Next")->GetTransform().LocalScale().x, 1.0f);
    Destroy(Find("Next"));
    // With the three frames before, 1.5 s pass, beyond the 1 s both tweens would have lasted.
    Frames(12, kDt);
    EXPECT_FALSE(completed);
    EXPECT_EQ(TweenSystem::ActiveCount(), 0u);
    EXPECT_FALSE(Log::Contains("destroyed"));
}

}  // namespace
