/*
 * Loads small scenes from JSON, feeds pointer samples through Input and checks which buttons were
 * clicked. Buttons report through UiProbe, whose static list of calls records the operation and
 * its argument, so "Add 2" tells that Front was hit and "Add 1" that Back was. The fixture's
 * helpers run the frames in which the samples are handled; a press and its release belong together
 * through their pointer id. Alongside the clicks, startedOverInterface tells whether a press
 * landed on the interface at all, even if nothing came of it.
 */
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "tests/ui/ui_fixture.h"

using namespace platform;
using test::UiProbe;


namespace {

class EventSystemTest : public test::UiTest {};

// At 1080x1920 (scale 1): Back covers the lower three quarters and calls Add 1;
// Overlay (a group) holds Front, 400x400 in the centre, calling Add 2; Label is
// a text over Back without a raycast target.
std::string HitScene(const std::string& group, const std::string& frontButton = "") {
    // `group` is a whole component object. `frontButton` is a run of fields placed before
    // "_onClick", so it must end with a comma unless it is empty. The id 50 ties the click calls
    // to the probe object.
    return R"({"objects": [
      {"id": 50, "name": "Probe", "components": [{"type": "UiProbe"}]},
      {"name": "Events", "components": [{"type": "EventSystem"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Back", "components": [
          {"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [1, 0.75], "_sizeDelta": [0, 0]},
          {"type": "Image"},
          {"type": "Button", "_onClick": [{"target": 50, "component": "UiProbe", "operation": "Add", "argument": 1}]}]},
        {"name": "Label", "components": [
          {"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [1, 0], "_pivot": [0.5, 0], "_sizeDelta": [0, 200]},
          {"type": "Text", "_text": "label"}]},
        {"name": "Overlay", "components": [{"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [1, 1],
                                             "_sizeDelta": [0, 0]}, )" + group + R"(], "children": [
          {"name": "Front", "components": [
            {"type": "RectTransform", "_sizeDelta": [400, 400]},
            {"type": "Image"},
            {"type": "Button", )" + frontButton + R"( "_onClick": [{"target": 50, "component": "UiProbe",
             "operation": "Add", "argument": 2}]}]}]}
      ]}]})";
}

struct HitCase {
    const char* name;
    std::string group;
    std::string frontButton;
    // In screen pixels, with y growing upwards.
    glm::vec2 tap;
    std::vector<std::string> calls;
    // Whether the press counts as taken by the interface; true also where a disabled target
    // swallows it and `calls` is empty.
    bool overInterface;
};

TEST_F(EventSystemTest, PressesGoToTheTopmostTargetHonouringGroups) {
    // Front spans x 340 to 740 and y 760 to 1160, so only the centre point hits it. Back ends at y
    // = 0.75 x 1920 = 1440, which leaves 1800 in the open; y = 100 lies within Label's 200 pixels.
    const glm::vec2 centre{540, 960}, lowerLeft{100, 300}, top{540, 1800}, label{540, 100};
    // Blocking and being interactable are separate. Without blocking, the press falls through to
    // Back; without interactability, Front still stops it, so Back is not clicked either.
    const HitCase cases[] = {
        {"a blocking group: the front button takes it", R"({"type": "CanvasGroup"})", "", centre, {"Add 2"}, true},
        {"a group that does not block: passes to the back", R"({"type": "CanvasGroup", "_blocksRaycasts": false})", "",
         centre, {"Add 1"}, true},
        {"a group that is not interactable: blocked, nothing clicks",
         R"({"type": "CanvasGroup", "_interactable": false})", "", centre, {}, true},
        {"a button that is not interactable: blocked", R"({"type": "CanvasGroup"})", R"("_interactable": false,)",
         centre, {}, true},
        {"outside the front: the back", R"({"type": "CanvasGroup"})", "", lowerLeft, {"Add 1"}, true},
        {"a text without a raycast target passes through", R"({"type": "CanvasGroup"})", "", label, {"Add 1"}, true},
        {"nothing there: not over the interface", R"({"type": "CanvasGroup"})", "", top, {}, false},
    };
    for (const auto& c : cases) {
        // Each row loads the scene afresh, and the probe's calls are static, so all three must be
        // emptied or a row would see the one before it.
        SceneManager::Reset();
        UiSystem::Reset();
        UiProbe::calls.clear();
        ASSERT_TRUE(Load("hits", HitScene(c.group, c.frontButton))) << c.name;
        Tap(c.tap);
        EXPECT_EQ(UiProbe::calls, c.calls) << c.name;
        EXPECT_EQ(startedOverInterface, c.overInterface) << c.name;
    }
}

TEST_F(EventSystemTest, AClickNeedsTheReleaseOverThePressedButton) {
    ASSERT_TRUE(Load("hits", HitScene(R"({"type": "CanvasGroup"})")));
    // The same id is used for press and release; that is what makes them one gesture.
    long long id = Input::NewPointerId();
    FrameWith([&] { Input::FeedPointer(id, 540, 960, true); });  // on Front
    EXPECT_TRUE(Get<Button>("Front")->IsPressed());
    // Neither button clicks: Front was pressed but not released on, Back the other way round.
    // Front also has to let go of its pressed state.
    FrameWith([&] { Input::FeedPointer(id, 100, 300, false); });  // released on Back
    EXPECT_TRUE(UiProbe::calls.empty());
    EXPECT_FALSE(Get<Button>("Front")->IsPressed());

    // Pressed and released within one frame still clicks.
    FrameWith([&] {
        // Both samples arrive before the frame handles input, so they must be taken one by one;
        // the state at the end of the frame alone would show no press.
        long long quick = Input::NewPointerId();
        Input::FeedPointer(quick, 100, 300, true);
        Input::FeedPointer(quick, 100, 300, false);
    });
    EXPECT_EQ(UiProbe::calls, (std::vector<std::string>{"Add 1"}));
}

TEST_F(EventSystemTest, PressedButtonTakesItsPressedColour) {
    ASSERT_TRUE(Load("hits", HitScene(R"({"type": "CanvasGroup"})", R"("_pressedColor": [0.5, 0.5, 0.5, 1],)")));
    long long id = Input::NewPointerId();
    FrameWith([&] { Input::FeedPointer(id, 540, 960, true); });
    EXPECT_EQ(Get<Graphic>("Front")->Tint(), glm::vec4(0.5f, 0.5f, 0.5f, 1));
    FrameWith([&] { Input::FeedPointer(id, 540, 960, false); });
    // Back to white, the normal tint, once released.
    EXPECT_EQ(Get<Graphic>("Front")->Tint(), glm::vec4(1));
    // The button's own flag stays untouched: it has to pick up the disabled state from the group
    // above it. The scene sets no disabled colour, so the one expected here is the default.
    Get<CanvasGroup>("Overlay")->SetInteractable(false);
    Frames(1);
    EXPECT_EQ(Get<Graphic>("Front")->Tint(), glm::vec4(0.78f, 0.78f, 0.78f, 0.5f));  // disabled
}

TEST_F(EventSystemTest, WithoutAnEventSystemPressesDoNotReachTheInterface) {
    ASSERT_TRUE(Load("hits", HitScene(R"({"type": "CanvasGroup"})")));
    // Only the object with the EventSystem is switched off; canvas and buttons stay active, and
    // the press still counts as outside the interface.
    Find("Events")->SetActive(false);
    Tap({540, 960});
    EXPECT_TRUE(UiProbe::calls.empty());
    EXPECT_FALSE(startedOverInterface);
    EXPECT_TRUE(Log::Contains("No EventSystem"));
}

TEST_F(EventSystemTest, ScriptedPressTapsTheCentreOfTheNamedElement) {
    ASSERT_TRUE(Load("hits", HitScene(R"({"type": "CanvasGroup"})")));
    // Half the reference size in both directions, so the scale is 0.5 and script presses must be
    // turned into scaled screen positions.
    SetScreen(540, 960);
    // Elements are given by name or by path. Back's centre is at (270, 360) here and Front begins
    // at y = 380, so the second press just misses Front.
    ASSERT_TRUE(InputSystem::Script().Parse(R"([{"at": 0.05, "press": "Front"}, {"at": 0.3, "press": "Canvas/Back"},
                                              {"at": 0.5, "press": "Nobody"}])", "script"));
    // Long enough to pass the last entry at 0.5 s. The unknown name is logged and does not undo
    // the earlier presses.
    Frames(60);
    EXPECT_EQ(UiProbe::calls, (std::vector<std::string>{"Add 2", "Add 1"}));
    UiRect r;
    ASSERT_TRUE(UiSystem::FindScreenRect("Front", r));
    // Front is centred on the canvas, so its centre is half of 540 x 960.
    EXPECT_EQ(r.Center(), glm::vec2(270, 480));
    EXPECT_TRUE(Log::Contains("Nobody"));
}

TEST_F(EventSystemTest, ClickCallsReportMissingTargetsAndKeepGoing) {
    ASSERT_TRUE(Load("calls", R"({"objects": [
      {"id": 50, "name": "Probe", "components": [{"type": "UiProbe"}]},
      {"id": 51, "name": "Empty"},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Ok", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button", "_onClick": [
          {"target": 51, "component": "UiProbe", "operation": "Hit"},
          {"target": 50, "component": "UiProbe", "operation": "Hit"}]}]}]}]})"));
    // Calls the click directly, with no pointer or EventSystem. The first entry names an object
    // that lacks the component; it is logged and the second entry still runs.
    Get<Button>("Ok")->Click();
    EXPECT_EQ(UiProbe::calls, (std::vector<std::string>{"Hit"}));
    EXPECT_TRUE(Log::Contains("Empty has no UiProbe"));
    // An operation that does not exist is refused when the scene loads (see the bad files test).
}

}  // namespace
