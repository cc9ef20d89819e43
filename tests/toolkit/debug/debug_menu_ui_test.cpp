// The debug menu on the interface: the example scene headless, driven by taps on its views.
#include <gtest/gtest.h>

#include "platform/core/assets.h"
#include "platform/render/render_registry.h"
#include "platform/scene/component_registry.h"
#include "tests/ui/ui_fixture.h"
#include "toolkit/debug/debug_menu.h"
#include "toolkit/debug/debug_menu_ui.h"
#include "toolkit/debug/demo/debug_menu_demo.h"

using namespace Orvane::DebugMenu;
using Strings = std::vector<std::string>;

namespace {

// Loads the debug menu example from the source tree and opens the menu, so each test starts with
// just the first column showing. The helpers find views by object name and call their handler
// directly, without any pointer input.
class DebugMenuUITest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        if (!Orvane::kDebugMenuEnabled) GTEST_SKIP() << "the debug menu is switched off in this build";
        platform::RegisterRenderComponents();
        root = platform::Assets::Root();
        platform::Assets::SetRoot(QUELLIX_SOURCE_DIR);
        ASSERT_TRUE(platform::SceneManager::LoadSceneNow(std::string(QUELLIX_SOURCE_DIR) +
                                                         "/examples/toolkit/debug_menu.json"));
        Frames(2);  // the demo registers its entries in Start
        menu = DebugMenu::Instance();
        ui = DebugMenuUI::Instance();
        ASSERT_TRUE(menu && ui);
        menu->SetVisible(true);
    }
    void TearDown() override {
        platform::Assets::SetRoot(root);
        UiTest::TearDown();
    }

    // The shown view of an entry ("/Time", "/Time/Set scale=x2"), or null.
    static DebugMenuElementUI* View(const std::string& name) {
        // Inactive objects are passed over, so only a view that is really shown counts. Views are
        // reused for other entries, so look one up again after each navigation instead of keeping
        // the pointer.
        for (platform::Scene* s : platform::SceneManager::AllScenes())
            for (platform::GameObject* go : s->ObjectsInHierarchyOrder())
                if (go->Name() == name && go->ActiveInHierarchy()) return go->GetComponent<DebugMenuElementUI>();
        return nullptr;
    }
    void Tap(const std::string& name) {
        DebugMenuElementUI* view = View(name);
        // A failed ASSERT leaves only this helper; the calling test goes on after a missing view
        // and may report further failures.
        ASSERT_TRUE(view) << name;
        view->OnActionSelected();
    }
    // Each shown navigation column's entry names (the tail of each path).
    Strings Column(int depth) const {
        Strings names;
        auto* column = ui->CurrentColumns().at(depth).GetOrNull();
        // The marker tells a hidden column from one that is shown but empty. The column must
        // already have been created, since at() throws for a depth beyond the list.
        if (!column->GetGameObject().ActiveSelf()) return {"(hidden)"};
        for (auto& view : column->CurrentUIs()) names.push_back(view->CurrentElement()->ElementName());
        return names;
    }
    int ShownColumns() const {
        int n = 0;
        // ActiveSelf is a bool, so each visible column adds 1.
        for (auto& c : ui->CurrentColumns()) n += c->GetGameObject().ActiveSelf();
        return n;
    }

    std::string root;
    DebugMenu* menu = nullptr;
    DebugMenuUI* ui = nullptr;
};

TEST_F(DebugMenuUITest, ColumnsShowTheOpenedBranch) {
    EXPECT_EQ(ShownColumns(), 1);
    EXPECT_EQ(Column(0), Strings({"Game", "Gizmos", "Stats", "Time"}));
    Tap("/Stats");
    EXPECT_EQ(ShownColumns(), 2);
    // The three watchers come first and the action Pin frame last, with names in order inside each
    // group; one alphabetical list would put Pin frame before Time scale.
    EXPECT_EQ(Column(1), Strings({"Broken watcher", "Frame", "Time scale", "Pin frame"}));
    Tap("/Time");
    Tap("/Time/Set scale");
    EXPECT_EQ(ShownColumns(), 3);
    // Offered values keep the order they were given in; sorting by name would move null to the
    // front.
    EXPECT_EQ(Column(2), Strings({"x0.25", "x0.5", "x1", "x2", "x4", "null"}));
    auto* marked = static_cast<DebugMenuActionUI*>(View("/Time"));
    EXPECT_EQ(marked->Background()->GetColor(), platform::Color(1, 0, 0, 1));
    EXPECT_EQ(static_cast<DebugMenuActionUI*>(View("/Game"))->Background()->GetColor(), platform::Color(1, 1, 1, 1));
    // Picking in column 0 closes every deeper column but one.
    Tap("/Game");
    // Column 2 was open for the scale values and is now hidden, but it stays in the list, which is
    // why Column(2) can still be asked for below.
    EXPECT_EQ(ShownColumns(), 2);
    EXPECT_EQ(Column(1), Strings({"Failing action", "Paused", "Say hello"}));
    EXPECT_EQ(Column(2), Strings({"(hidden)"}));
    // The red mark follows the selection: once Game is picked, Time goes back to white.
    EXPECT_EQ(static_cast<DebugMenuActionUI*>(View("/Time"))->Background()->GetColor(), platform::Color(1, 1, 1, 1));
}

TEST_F(DebugMenuUITest, OfferedValuesReachTheActionAndTheEventsStream) {
    // Capture starts before the first tap, because the whole sequence of events is compared at the
    // end.
    platform::EventStream::SetCapture(true);
    Tap("/Time");
    Tap("/Time/Set scale");
    EXPECT_EQ(View("/Time/Set scale")->Label()->GetText(), "<b><color=yellow>[TimeScale]</color></b> Set scale");
    EXPECT_EQ(View("/Time/Set scale=x2")->Label()->GetText(), "<color=yellow>x2</color>");
    Tap("/Time/Set scale=x2");
    EXPECT_DOUBLE_EQ(platform::Time::Scale(), 2.0);
    // Passing null puts the time scale back to 1.
    Tap("/Time/Set scale=null");
    EXPECT_DOUBLE_EQ(platform::Time::Scale(), 1.0);
    Tap("/Time/Set fast scale");
    EXPECT_EQ(Column(2), Strings({"x1", "x2", "x4", "null"}));
    Tap("/Game");
    Tap("/Game/Paused");
    EXPECT_DOUBLE_EQ(platform::Time::Scale(), 0.0);
    // The label is refreshed by a frame, so one has to run before the new [ON] text can be read.
    Frames(1);
    EXPECT_EQ(View("/Game/Paused")->Label()->GetText(), "<b><color=lime>[ON]</color></b> Paused");
    std::vector<std::pair<std::string, std::string>> seen;
    for (auto& e : platform::EventStream::Captured())
        if (e["kind"] == "debug_menu") seen.emplace_back(e["path"], e["action"]);
    // Seven taps give seven events. A tap on a value is reported under the path of its action,
    // without the "=x2" part, so x2 and null appear as two equal "invoked" entries. Opening an
    // entry is "selected", and a switch such as Paused is "toggled".
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{
                        {"/Time", "selected"},
                        {"/Time/Set scale", "selected"},
                        {"/Time/Set scale", "invoked"},
                        {"/Time/Set scale", "invoked"},
                        {"/Time/Set fast scale", "selected"},
                        {"/Game", "selected"},
                        {"/Game/Paused", "toggled"}}));
}

TEST_F(DebugMenuUITest, ViewsGoBackToTheirFreeListsAndAreReused) {
    // Column 0 (4) + Time (2) + its values (6) at most; watchers: 3 in Stats, 1 pinned.
    for (int round = 0; round < 3; ++round) {
        // Each round opens the largest set of views and then closes it; if views were not reused,
        // the created counts would grow with every round.
        Tap("/Stats");
        Tap("/Time");
        Tap("/Time/Set scale");
        Tap("/Game");
        menu->SetVisible(false);
        menu->SetVisible(true);
    }
    // Twelve is the peak, reached with Set scale open. Stats needs 4 + 1 action views and Game 4 +
    // 3, so both can be served from views that already exist.
    EXPECT_EQ(ui->Actions().CreatedCount(), 4 + 2 + 6);
    EXPECT_EQ(ui->Watchers().CreatedCount(), 3 + 1);
    // Every view not on screen is in its free list, once.
    int shownActions = 0;
    // A view in use has a current element and a free one has none. A view returned twice would
    // make the sum too large, and a lost one too small.
    for (auto& v : ui->Actions().CurrentElementUIs()) shownActions += v->CurrentElement() != nullptr;
    EXPECT_EQ(shownActions + ui->Actions().FreeCount(), ui->Actions().CreatedCount());
}

TEST_F(DebugMenuUITest, LabelsAreWrittenOnlyWhenTheirTextChanges) {
    Tap("/Stats");
    DebugMenuElementUI* frame = View("/Stats/Frame");
    DebugMenuElementUI* scale = View("/Stats/Time scale");
    ASSERT_TRUE(frame && scale);
    const int frameWrites = frame->LabelWrites(), scaleWrites = scale->LabelWrites();
    Frames(5);
    EXPECT_EQ(frame->LabelWrites(), frameWrites + 5);  // the frame counter moves every frame
    // The time scale does not change during these frames, so its label must not be written even
    // once.
    EXPECT_EQ(scale->LabelWrites(), scaleWrites);
    // A watcher that throws shows its error text in its own label, and the other watchers go on
    // updating.
    EXPECT_NE(View("/Stats/Broken watcher")->Label()->GetText().find("this watcher always fails"), std::string::npos);
}

TEST_F(DebugMenuUITest, PinnedWatchersStayPutWhileTheUserNavigates) {
    DebugMenuColumn* pinned = ui->PinnedColumn();
    auto pinnedNames = [&] {
        Strings names;
        for (auto& v : pinned->CurrentUIs()) names.push_back(v->CurrentElement()->ElementName());
        return names;
    };
    // Time scale is already pinned when the example scene has started, before this test pins
    // anything.
    EXPECT_EQ(pinnedNames(), Strings({"Time scale"}));
    Tap("/Stats");
    // Three taps switch the pin on, off and on again, so Frame ends up pinned before PinWatcher
    // asks for it once more.
    Tap("/Stats/Pin frame");
    Tap("/Stats/Pin frame");  // toggles back off
    Tap("/Stats/Pin frame");
    menu->PinWatcher("Stats/Frame");  // twice: shown once
    EXPECT_EQ(pinnedNames(), Strings({"Time scale", "Frame"}));
    Tap("/Game");
    // The pinned column is separate from the navigation columns, so hiding the menu leaves it on
    // screen.
    menu->SetVisible(false);
    EXPECT_EQ(pinnedNames(), Strings({"Time scale", "Frame"}));
    EXPECT_TRUE(pinned->GetGameObject().ActiveSelf());
    menu->SetPinWatcher("Stats/Time scale", false);
    EXPECT_EQ(pinnedNames(), Strings({"Frame"}));
    // An unregistered pinned watcher leaves the column; the last one hides it.
    menu->UnregisterElement("Stats/Frame");
    EXPECT_EQ(pinnedNames(), Strings{});
    EXPECT_FALSE(pinned->GetGameObject().ActiveSelf());
}

TEST_F(DebugMenuUITest, ScriptedPressesOnViewsWorkHeadless) {
    // The order of the presses matters: the view of Say hello is shown only after the first press
    // has opened Game.
    ASSERT_TRUE(platform::InputSystem::Script().Parse(
        R"([{"at": 0.05, "press": "/Game"}, {"at": 0.2, "press": "/Game/Say hello"}])", "debug_menu"));
    Frames(30);
    auto* demo = platform::FindFirstObjectOfType<DebugMenuDemo>();
    ASSERT_TRUE(demo);
    // Exactly one greeting: the press must reach the action and must not repeat in the frames that
    // follow.
    EXPECT_EQ(demo->Greetings(), 1);
}

// A phone is about 360 dp wide; a finger wants entries of 48 dp with room between them.
TEST_F(DebugMenuUITest, OpenColumnsFitPhoneScreensWithFingerSizedEntries) {
    Tap("/Time");
    Tap("/Time/Set scale");
    for (glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(1080, 1920), glm::ivec2(1080, 2340)}) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        SetScreen(screen.x, screen.y);
        // No frame is run after the screen changes, so the layout is brought up to date by hand
        // before any rectangle is read.
        platform::UiSystem::UpdateLayout();
        // The shorter side counts as 360 dp. At 540 pixels one dp is 1.5 pixels, so an entry needs
        // 72 pixels and a gap 12; at 1080 these become 144 and 24. The checks allow half a pixel
        // for rounding.
        const float dp = std::min(screen.x, screen.y) / 360.0f;  // pixels
        int views = 0;
        for (auto& column : ui->CurrentColumns()) {
            // -1 means there is no entry above yet, so the first entry of a column has no gap to
            // check.
            float lastBottom = -1;
            for (auto& view : column->CurrentUIs()) {
                const std::string& name = view->GetGameObject().Name();
                const platform::UiRect r = view->GetGameObject().GetComponent<platform::RectTransform>()->ScreenRect();
                EXPECT_GE(r.min.x, 0) << name;
                EXPECT_LE(r.max.x, screen.x) << name;
                EXPECT_GE(r.min.y, 0) << name;
                EXPECT_GE(r.Size().y, 48 * dp - 0.5f) << name;
                if (lastBottom >= 0) {
                    // y points up and entries run downwards, so the gap is the bottom of the
                    // previous entry minus the top of this one.
                    EXPECT_GE(lastBottom - r.max.y, 8 * dp - 0.5f) << "gap above " << name;
                }
                lastBottom = r.min.y;
                ++views;
            }
        }
        // Makes sure that the loops really visited every entry; with empty columns the checks
        // above would pass unnoticed.
        EXPECT_EQ(views, 4 + 2 + 6);
    }
}

TEST_F(DebugMenuUITest, AColumnTallerThanTheScreenShrinksToFit) {
    // Counting from 100 keeps the numbers equally long, so order by name is also order by number
    // and Entry 129 is the last.
    for (int i = 0; i < 30; ++i)
        menu->RegisterAction("Many/Entry " + std::to_string(100 + i), DebugObject(), [](const DebugObject&) {});
    menu->SetVisible(true);
    Tap("/Many");
    SetScreen(540, 960);
    Frames(3);  // laid out, measured, scaled, laid out again
    platform::RectTransform* last = View("/Many/Entry 129")->GetGameObject().GetComponent<platform::RectTransform>();
    // The scale below 1 shows that the column was shrunk, and the next check that its lowest entry
    // is therefore still on screen.
    EXPECT_LT(ui->CurrentColumns()[1]->ElementParent()->GetTransform().LocalScale().y, 1.0f);
    EXPECT_GE(last->ScreenRect().min.y, 0.0f);
}

}  // namespace

namespace {

TEST_F(DebugMenuUITest, TheWholeMenuIsOnePrefabAndItsButtonTogglesIt) {
    // The example scene adds the menu with one prefab line.
    EXPECT_TRUE(menu->GetGameObject().GetComponent<DebugMenuUI>());
    EXPECT_TRUE(menu->Visible());
    menu->ToggleVisible();
    EXPECT_FALSE(menu->Visible());
    // Invoke finds the method by its registered name, as the button does, so renaming or
    // unregistering it fails here.
    ASSERT_TRUE(platform::ComponentRegistry::Invoke(*menu, "ToggleVisible"));  // what the DEBUG button calls
    EXPECT_TRUE(menu->Visible());
    // Reopening starts again from the first column only.
    EXPECT_EQ(ShownColumns(), 1);
}

TEST_F(DebugMenuUITest, PressingAnEntryWhoseOwnerWasDestroyedCallsNothingAndTheEntryLeaves) {
    auto* doomed = platform::GameObject::Create("Doomed owner");
    int calls = 0;
    // The entry is tied to its owner through DebugObject::Of, which is how the menu can tell later
    // that the owner is gone.
    menu->RegisterAction("Game/Doomed", DebugObject::Of(doomed), [&](const DebugObject&) { ++calls; });
    Tap("/Game");
    ASSERT_TRUE(View("/Game/Doomed"));
    platform::Destroy(doomed);
    // Destroy only marks the object; the flush carries it out, so that the owner is really gone
    // before the press.
    platform::World::FlushDestroys();
    platform::EventStream::SetCapture(true);
    // The view is still shown at this point, because Tap needs it; it is the press that finds the
    // owner missing and removes the entry.
    Tap("/Game/Doomed");
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(platform::Log::Contains("DebugMenu /Game/Doomed: its owner was destroyed"));
    std::string action;
    // Each match overwrites the one before, so action ends up holding the last debug_menu event.
    for (auto& e : platform::EventStream::Captured())
        if (e["kind"] == "debug_menu") action = e["action"];
    EXPECT_EQ(action, "owner_destroyed") << "not reported as invoked";
    EXPECT_FALSE(menu->GetElementAtPath("/Game/Doomed"));
    EXPECT_FALSE(View("/Game/Doomed")) << "its view went with it";
}

}  // namespace
