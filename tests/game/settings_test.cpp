/*
 * Checks inside the test process how preferences, the settings and debug panels and the privacy
 * link behave. The integer store holds what lasts, while the static ENABLED flags hold what the
 * running game uses. Loading the game copies the stored values into the flags, so a test fills the
 * store before LoadGame. Presses then change flags, tick images and store together, and the tests
 * compare these with one another and with the captured events. Stopping and restarting the
 * services over the same directory plays the part of a new launch.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/level_flow/level_controller.h"
#include "game/level_flow/save_manager.h"
#include "game/settings/debug_controller.h"
#include "game/settings/privacy_policy.h"
#include "game/settings/screen_shake_settings.h"
#include "game/settings/vibration_settings.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/services/services_system.h"
#include "platform/storage/key_value_store.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "tests/game/game_flow_fixture.h"

using namespace platform;

namespace {

class PlayerSettingsTest : public test::GameFlowTest {
protected:
    static KeyValueStore& Store() { return ServicesSystem::Store(); }
    // The tick is hidden by disabling its Image while the object itself remains, so this asks the
    // component and not the object.
    static bool TickShown(const char* row) {
        return Find(std::string("Canvas/Settings Panel/") + row + "/Tick")->GetComponent<Image>()->Enabled();
    }
    static LevelController& Controller() { return *LevelController::Instance; }
    // Press and release are fed in separate frames, so the game gets to see the button go down
    // before it comes up.
    static void RightClick() {
        Feed([] { Input::FeedMouseButton(MouseButton::Right, true, 10, 10); });
        Frames(1);
        Feed([] { Input::FeedMouseButton(MouseButton::Right, false, 10, 10); });
        Frames(1);
    }
};

TEST_F(PlayerSettingsTest, APreferenceIsOnOnlyWhenItsStoredValueIsExactlyOne) {
    struct Case {
        // Because -1 marks an absent key, -5 is the case that stands for stored negative numbers.
        int stored;  // -1: absent
        // With nothing stored, vibration is off and shake is on. Any stored number other than 1
        // turns both off, so 2 does not count as on.
        bool vibration, shake;
    } cases[] = {{-1, false, true}, {0, false, false}, {1, true, true}, {2, false, false}, {-5, false, false}};
    for (auto& c : cases) {
        Store().DeleteAll();
        if (c.stored != -1) {
            Store().SetInt("VIBRATION", c.stored);
            Store().SetInt("CAM_SHAKE", c.stored);
        }
        EXPECT_EQ(SaveManager::LoadVibrations(), c.vibration) << c.stored;
        EXPECT_EQ(SaveManager::LoadShake(), c.shake) << c.stored;
    }
}

TEST_F(PlayerSettingsTest, AFreshInstallShowsVibrationOffAndScreenShakeOn) {
    EXPECT_TRUE(VibrationSettings::ENABLED) << "until the store is read";
    // The flags begin as true and the store is empty, so loading has to switch vibration off and
    // leave shake alone.
    LoadGame();
    Frames(1);
    EXPECT_FALSE(VibrationSettings::ENABLED);
    EXPECT_TRUE(ScreenShakeSettings::ENABLED);
    EXPECT_FALSE(TickShown("Vibration"));
    EXPECT_TRUE(TickShown("Screen Shake"));
}

TEST_F(PlayerSettingsTest, TicksWriteTheStoreAtOnceAndTheChoiceSurvivesARestart) {
    platform::testing::TempDir data;
    StartServices(data.Path());
    LoadGame();
    ASSERT_TRUE(RunUntilPlaying());  // until then the cover takes the presses
    ASSERT_TRUE(Press("Settings Button"));
    // Half a second, longer than the 0.3 s the panel takes to open, so its rows are in place for
    // the presses.
    Frames(30);
    ASSERT_TRUE(Press("Settings Panel/Vibration"));
    ASSERT_TRUE(Press("Settings Panel/Screen Shake"));
    EXPECT_TRUE(VibrationSettings::ENABLED);
    EXPECT_FALSE(ScreenShakeSettings::ENABLED);
    EXPECT_TRUE(TickShown("Vibration"));
    EXPECT_FALSE(TickShown("Screen Shake"));
    auto saves = Events("store_save");
    ASSERT_GE(saves.size(), 2u);
    EXPECT_EQ(saves.back()["values"]["VIBRATION"], 1);
    EXPECT_EQ(saves.back()["values"]["CAM_SHAKE"], 0);

    // The scene goes before the services, so that none of its objects is still alive when they
    // stop.
    SceneManager::Reset();
    ServicesSystem::Stop();
    // Statics outlive the restart within one process, so they are set back by hand. The values
    // expected afterwards, vibration on and shake off, are the opposite of a fresh install's and
    // can only come from the store.
    VibrationSettings::ENABLED = ScreenShakeSettings::ENABLED = true;  // a new process
    StartServices(data.Path());
    LoadGame();
    Frames(1);
    EXPECT_TRUE(VibrationSettings::ENABLED);
    EXPECT_FALSE(ScreenShakeSettings::ENABLED);
}

TEST_F(PlayerSettingsTest, ResetSaveClearsTheStoreButNotTheRunningGame) {
    Store().SetInt("LEVEL", 2);
    Store().SetInt("MAX_LEVEL", 2);
    Store().SetInt("VIBRATION", 1);
    LoadGame();
    ASSERT_TRUE(RunUntilPlaying());
    ASSERT_TRUE(Press("Settings Button"));
    Frames(30);
    ASSERT_TRUE(Press("Reset Progress"));
    EXPECT_TRUE(Store().Values().empty());
    EXPECT_EQ(Events("store_save").back()["values"], nlohmann::json::object());
    EXPECT_TRUE(VibrationSettings::ENABLED) << "the flags keep their values";

    // The running game still remembers level 2 as its highest, so the next load writes MAX_LEVEL 2
    // back beside LEVEL 0. The preference was only deleted and is not written again.
    Controller().LoadLevel(0, true);
    ASSERT_TRUE(RunUntilPlaying());
    EXPECT_EQ(Store().Values(), (std::map<std::string, int, std::less<>>{{"LEVEL", 0}, {"MAX_LEVEL", 2}}));
}

TEST_F(PlayerSettingsTest, ThePanelOpensAnimatedAndAToggleWhileClosingClosesAgain) {
    LoadGame();
    ASSERT_TRUE(RunUntilPlaying());
    GameObject* panel = Find("Canvas/Settings Panel");
    auto* group = panel->GetComponent<CanvasGroup>();
    auto* rect = panel->GetComponent<RectTransform>();
    ASSERT_TRUE(Press("Settings Button"));  // opens in the press's second frame
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_LT(group->Alpha(), 0.2f);
    Frames(18);  // 0.3 s
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_EQ(rect->SizeDelta(), glm::vec2(600, 800));

    ASSERT_TRUE(Press("Settings Button"));  // close: 0.5 s shrink
    // The shrink takes 30 frames. These 12, the 2 of the next press and the 18 after it make 32,
    // enough for the first close. Had the second press started it afresh, the panel would still be
    // active at the check.
    Frames(12);
    EXPECT_TRUE(panel->ActiveSelf());
    ASSERT_TRUE(Press("Settings Button"));  // still active: another close, not an open
    EXPECT_TRUE(panel->ActiveSelf());
    Frames(18);
    EXPECT_FALSE(panel->ActiveSelf()) << "the first close completed";
    // Waits out the second close as well, which must not bring the panel back when it ends.
    Frames(30);
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(PlayerSettingsTest, ThePrivacyPageAddressComesFromTheGameSettingsFile) {
    struct Case {
        const char* file;
        const char* opened;  // null: nothing opens
    } cases[] = {
        {R"({"privacyPolicyUrl": "https://example.org/quellix-privacy"})", "https://example.org/quellix-privacy"},
        {R"({})", nullptr},
        {R"({"privacyPolicyUrl": "file:///etc/passwd"})", nullptr},
    };
    auto settings = std::filesystem::path(_root.Path()) / "assets" / "settings";
    // Removing a link leaves its target alone. The directory made in its place lets the test write
    // its own game.json without touching the real one.
    std::filesystem::remove(settings);  // the link to the real settings
    std::filesystem::create_directories(settings);
    LoadGame();
    for (auto& c : cases) {
        // The temporary stream closes at the end of this statement, so the file is complete when
        // the services start and read it.
        std::ofstream(settings / "game.json") << c.file;
        StartServices();
        // Drops what earlier cases captured, so an address opened there is not counted here.
        EventStream::ClearCaptured();
        Find("Settings")->GetComponent<PrivacyPolicy>()->OnButtonClicked();
        auto opened = Events("open_url");
        if (c.opened) {
            ASSERT_EQ(opened.size(), 1u) << c.file;
            EXPECT_EQ(opened[0]["address"], c.opened);
        } else {
            EXPECT_TRUE(opened.empty()) << c.file;
        }
    }
}

TEST_F(PlayerSettingsTest, TheDebugPanelShowsTheLevelIndexAndLoadsTypedLevels) {
    LoadGame();
    ASSERT_TRUE(RunUntilPlaying());
    GameObject* panel = Find("Canvas/Debug Panel");
    auto* field = Find("Canvas/Debug Panel/Level Index")->GetComponent<InputField>();
    auto* debug = Find("Debug")->GetComponent<DebugController>();
    RightClick();
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(field->GetText(), "0") << "the index, not the number shown to the player";

    debug->LoadPreviousLevel();  // index -1: nothing
    EXPECT_FALSE(LevelController::Instance->IsLoading());
    // An empty field gives no index, so pressing load must leave the level running.
    field->SetText("");
    debug->LoadLevel();
    EXPECT_FALSE(LevelController::Instance->IsLoading());
    field->SetText("2");
    debug->LoadLevel();
    ASSERT_TRUE(RunUntilPlaying());
    EXPECT_EQ(LevelController::Instance->_currentLevel, 2);

    RightClick();
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(PlayerSettingsTest, LevelIndicesParseAsWholeSignedIntegersOnly) {
    // The whole text must be a number, so a leading space or a trailing letter gives no index.
    // "-1" does parse; turning it down is left to the loading step. The last text is beyond the
    // largest 32-bit integer, 2147483647, and must give nothing rather than a wrapped value.
    struct Case {
        const char* text;
        std::optional<int> index;
    } cases[] = {{"2", 2}, {"0", 0}, {"-1", -1}, {"+3", 3}, {"", std::nullopt}, {"1a", std::nullopt},
                 {" 2", std::nullopt}, {"2.5", std::nullopt}, {"-", std::nullopt}, {"99999999999", std::nullopt}};
    for (auto& c : cases) EXPECT_EQ(DebugController::ParseLevelIndex(c.text), c.index) << c.text;
}

}  // namespace
