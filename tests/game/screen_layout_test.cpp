// Every screen of the real game scene at every screen shape, with and without
// a notch, and every localized text of it in every language: interactive
// elements and texts (the banner and the video ad's parts too) stay inside
// the safe area and apart from each other, texts fit their boxes without
// breaking inside a word, and the fonts have every character.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/game_registry.h"
#include "game/layout/banner_room.h"
#include "game/localization/localized_text.h"
#include "platform/core/assets.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/ad_overlay.h"
#include "platform/services/banner_ads.h"
#include "platform/services/device.h"
#include "platform/services/localization.h"
#include "platform/services/services_system.h"
#include "platform/ui/font.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_layout.h"
#include "tests/support/engine_fixture.h"

using namespace platform;

namespace {

// The width and height serve both as the device's screen size and as the size the layout runs at;
// the name only labels failures.
struct Shape {
    const char* name;
    int width, height;
    const char* safeArea;  // as --safe-area takes it
};
const Shape kShapes[] = {{"phone 9:16", 1080, 1920, ""},          {"phone 9:16 notch", 1080, 1920, "notch"},
                         {"phone 9:19.5", 1080, 2340, ""},        {"phone 9:19.5 notch", 1080, 2340, "notch"},
                         {"phone landscape notch", 2340, 1080, "notch"}, {"tablet 3:4", 1536, 2048, ""},
                         {"desktop 16:9", 1920, 1080, ""}};

// What one screen shows at once, under the column; the banner is up under
// all of them. A video ad covers everything, so only its own parts count.
struct ScreenSet {
    const char* name;
    std::vector<std::string> shown;
    // When set, ItemsOnScreen returns the ad overlay's parts and never looks at the scene's
    // objects.
    bool videoAd = false;
};
// Switched off before every screen, so that nothing from the screen before is left over. The test
// never switches off a name that is missing here, such as "Top Bar", so once shown it stays active
// through the later screens and shapes. Each name must exist in the scene, because the result of
// Find is used unchecked.
const std::vector<std::string> kToggled = {"Refresh Button", "Goal Message", "Goal Hint", "Piece Card must_stay",
                                           "Piece Card either_way", "Piece Card bomb", "Piece Card glass",
                                           "Piece Card vortex", "Win Group", "Lose Group",
                                           "No Video Message", "Start Panel", "Settings Panel", "Reset Confirm",
                                           "How To Play", "Debug Panel", "Finale", "Restart Confirm", "Round Label"};
const ScreenSet kScreens[] = {
    {"level", {"Top Bar", "Settings Button", "Map Button", "Refresh Button", "Goal Message"}},
    {"second round", {"Top Bar", "Round Label", "Settings Button", "Map Button", "Refresh Button", "Goal Message"}},
    {"finale", {"Finale"}},
    {"restart question", {"Restart Confirm", "Restart Continue Button"}},
    {"level 1", {"Top Bar", "Settings Button", "Map Button", "Goal Message", "Goal Hint"}},
    {"a new piece", {"Top Bar", "Settings Button", "Map Button", "Refresh Button", "Goal Message", "Piece Card bomb"}},
    {"start", {"Start Panel"}},
    {"settings", {"Settings Panel"}},
    {"how to play", {"How To Play"}},
    {"reset question", {"Reset Confirm"}},
    {"win", {"Top Bar", "Settings Button", "Map Button", "Win Group"}},
    {"lose", {"Top Bar", "Settings Button", "Lose Group", "No Video Message"}},
    {"video ad", {}, true},
};

// Runs the game's own scene with the services started. The assets root, the services and the safe
// area override are static state, so whatever a test changes there has to be put back for the next
// one.
class ScreenLayoutTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Saved before SetRoot replaces it, since TearDown restores this value.
        _oldRoot = Assets::Root();
        Assets::SetRoot(QUELLIX_SOURCE_DIR);
        RegisterGame();
        ServicesOptions options;
        options.inMemory = true;
        ServicesSystem::Start(options);
    }
    // Undoes SetUp in reverse, with the base fixture last. The override is cleared here because
    // the tests leave the last shape's one in force.
    void TearDown() override {
        Device::SetSafeAreaOverride("");
        ServicesSystem::Stop();
        Assets::SetRoot(_oldRoot);
        EngineTest::TearDown();
    }
    // EXPECT_NE does not stop the test, so callers assert on the result again before they use it.
    Scene* LoadGame() {
        Scene* scene = SceneManager::LoadSceneNow("assets/scenes/game.json", 1);
        EXPECT_NE(scene, nullptr);
        return scene;
    }
    // The first match in hierarchy order wins when names repeat, and a missing name gives null.
    // The tests also rely on it to find objects they have switched off, to switch them on again.
    static GameObject* Find(Scene* scene, const std::string& name) {
        for (GameObject* go : scene->ObjectsInHierarchyOrder())
            if (go->Name() == name) return go;
        return nullptr;
    }
    std::string _oldRoot;
};

// Climbs from b's parent, so an object is not its own ancestor.
bool IsAncestor(const GameObject* a, const GameObject* b) {
    for (const Transform* t = b->GetTransform().Parent(); t; t = t->Parent())
        if (&t->GetGameObject() == a) return true;
    return false;
}

// Full-screen shades take touches everywhere on purpose.
bool IsShade(const GameObject& go) {
    const std::string& n = go.Name();
    // "Start Button" is listed by its full name. That keeps it out of the overlap check, and the
    // shade test has to exclude it again by hand.
    return n.find("Shade") != std::string::npos || n.find("Blocker") != std::string::npos || n == "Start Button";
}

// One thing on screen: an interface object, or a part the engine's ad overlay draws.
struct Item {
    std::string name;
    UiRect rect;
    // Stays null for the ad's parts and the banner, so the ancestor exemption in the overlap check
    // can't apply to them.
    const GameObject* object = nullptr;
};

// Gives the path, then the min corner and the max corner, as in "banner [0,0 - 1080,150]".
std::string Describe(const Item& item) {
    std::ostringstream s;
    const UiRect& r = item.rect;
    s << item.name << " [" << r.min.x << "," << r.min.y << " - " << r.max.x << "," << r.max.y << "]";
    return s.str();
}

// What a screen shows at this size: its buttons and texts, and the banner; or the video ad's parts.
std::vector<Item> ItemsOnScreen(const ScreenSet& screen, glm::vec2 size) {
    std::vector<Item> items;
    if (screen.videoAd) {
        // Depends on the size alone. The early return below also leaves the banner out, as the ad
        // covers it.
        const AdOverlayLayout l = AdOverlay::Layout(size);  // the countdown sits where close comes
        for (auto [name, rect] : {std::pair{"ad test label", l.testLabel}, {"ad placement", l.placement},
                                  {"ad close", l.closeButton}, {"ad skip", l.skipButton}})
            items.push_back({name, rect});
        return items;
    }
    UiFrame frame = UiLayout::Run(size);
    for (const UiElement& e : frame.elements) {
        if (!e.rect || !e.object->ActiveInHierarchy() || IsShade(*e.object)) continue;
        // Only direct children of "Canvas" are passed over; what lies inside them is still
        // examined.
        if (e.object->GetTransform().Parent() && e.object->GetTransform().Parent()->GetGameObject().Name() == "Canvas")
            continue;  // the column and the cover
        // rfind with position 0 is a prefix test: "Cover Art" matches, "Discover" does not.
        if (e.object->Name().rfind("Cover", 0) == 0 || e.object->Name() == "Transition Cover") continue;
        const bool interactive = e.object->GetComponent<Selectable>() != nullptr;
        Text* text = e.object->GetComponent<Text>();
        // A Selectable counts even without text, and a text counts only while it shows something.
        // Plain images are left out, so artwork may lie under buttons.
        if (!interactive && !(text && !text->ShownText().empty())) continue;
        items.push_back({e.object->HierarchyPath(), e.screenRect, e.object});
    }
    for (const UiRect& banner : AdOverlay::BannerRects(size)) items.push_back({"banner", banner});
    return items;
}

}  // namespace

// Goes through 7 shapes times 13 screens. SCOPED_TRACE names the pair in each failure, and the
// EXPECT checks let one run report every bad pair of items instead of just the first.
TEST_F(ScreenLayoutTest, EveryScreenFitsEveryShapeWithNothingOverlapping) {
    Scene* scene = LoadGame();
    ASSERT_NE(scene, nullptr);
    BannerAds& banners = ServicesSystem::BannerAds();
    // Loaded once, before the loops; BannerRects then works out its place anew for each size.
    ASSERT_TRUE(banners.LoadAd(banners.CreateBannerView("test-banner", AdSize::SmartBanner, AdPosition::Bottom)));
    for (const Shape& shape : kShapes) {
        Device::SetScreenSize(shape.width, shape.height);
        ASSERT_TRUE(Device::SetSafeAreaOverride(shape.safeArea));
        const glm::vec2 size(shape.width, shape.height);
        const UiRect safe = Device::SafeAreaFor(size);
        // Checks both directions: a shape with no override text must get the whole window, and a
        // shape with one must get a different area. An override that did nothing would otherwise
        // let the notch shapes pass as plain ones.
        EXPECT_EQ(safe == (UiRect{{0, 0}, size}), *shape.safeArea == 0) << shape.name;
        for (const ScreenSet& screen : kScreens) {
            SCOPED_TRACE(std::string(shape.name) + ", " + screen.name);
            // Everything goes off before anything goes on, because the names in `shown` are mostly
            // in kToggled too.
            for (const std::string& name : kToggled) Find(scene, name)->SetActive(false);
            for (const std::string& name : screen.shown) Find(scene, name)->SetActive(true);
            // Panels grow in when opened; lay them out at their full size.
            if (auto* rt = Find(scene, "Settings Panel")->GetComponent<RectTransform>()) rt->SetSizeDelta({640, 1030});
            // Comes after the switching and the resizing, so that whatever the game does in that
            // frame is part of the layout measured next.
            Frames(1);
            const std::vector<Item> items = ItemsOnScreen(screen, size);
            // With no items both loops below would pass without checking anything.
            ASSERT_GT(items.size(), 1u);
            for (const Item& item : items) {
                const UiRect& r = item.rect;
                // Half a pixel of slack absorbs rounding: with a left limit of 0, an edge at -0.4
                // passes and one at -0.6 fails.
                EXPECT_TRUE(r.min.x >= safe.min.x - 0.5f && r.min.y >= safe.min.y - 0.5f &&
                            r.max.x <= safe.max.x + 0.5f && r.max.y <= safe.max.y + 0.5f)
                    << "outside the safe area: " << Describe(item);
            }
            for (size_t i = 0; i < items.size(); ++i)
                for (size_t j = i + 1; j < items.size(); ++j) {
                    const Item &a = items[i], &b = items[j];
                    // A button's label lies inside the button by design, so an ancestor and its
                    // descendant may overlap. Siblings may not.
                    if (a.object && b.object && (IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object)))
                        continue;
                    // The nearer right edge minus the farther left edge is the shared width,
                    // negative when the two are apart. Spans 100-300 and 280-400 share 20; 100-300
                    // and 300-400 share 0. Both axes must exceed half a pixel, so items that
                    // merely touch pass.
                    const float ox = std::min(a.rect.max.x, b.rect.max.x) - std::max(a.rect.min.x, b.rect.min.x);
                    const float oy = std::min(a.rect.max.y, b.rect.max.y) - std::max(a.rect.min.y, b.rect.min.y);
                    EXPECT_FALSE(ox > 0.5f && oy > 0.5f) << Describe(a) << " overlaps " << Describe(b);
                }
        }
    }
}

// The gear (the map button beside it) and the refresh button sit in the
// window's top corners, on landscape screens too, where the rest of the
// interface is a centred column.
TEST_F(ScreenLayoutTest, TheCornerButtonsKeepToTheWindowsCorners) {
    Scene* scene = LoadGame();
    ASSERT_NE(scene, nullptr);
    Find(scene, "Refresh Button")->SetActive(true);
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        Device::SetScreenSize(shape.width, shape.height);
        ASSERT_TRUE(Device::SetSafeAreaOverride(shape.safeArea));
        Frames(1);
        const glm::vec2 size(shape.width, shape.height);
        const UiRect safe = Device::SafeAreaFor(size);
        UiRect gear{}, refresh{}, map{};
        // Matched by name over the whole frame, so if a name repeated, the last rectangle would
        // count.
        for (const UiElement& e : UiLayout::Run(size).elements) {
            if (e.object->Name() == "Settings Button") gear = e.screenRect;
            if (e.object->Name() == "Refresh Button") refresh = e.screenRect;
            if (e.object->Name() == "Map Button") map = e.screenRect;
        }
        // The map button beside the gear, level with it.
        EXPECT_LE(map.max.x, gear.min.x + 0.5f);
        // For a gear 100 wide the gap must stay under 50.
        EXPECT_LT(gear.min.x - map.max.x, 0.5f * gear.Size().x) << "beside the gear";
        EXPECT_NEAR(map.max.y, gear.max.y, 0.5f);
        // Taken from the shorter side, so turning the phone doesn't loosen it: a full 1080x1920
        // window allows 108 in either orientation.
        const float margin = 0.1f * std::min(safe.Size().x, safe.Size().y);  // the authored inset, about 40 px of 1080
        // With a gear 100 wide in that window, its left edge must be at 872 or beyond (1080 - 100
        // - 108).
        EXPECT_GE(gear.min.x, safe.max.x - gear.Size().x - margin) << "right";
        EXPECT_LE(refresh.max.x, safe.min.x + refresh.Size().x + margin) << "left";
        // y grows upwards, so max.y is the top edge. The top is held more loosely than the sides:
        // at a height of 1920 it may be as low as 1440.
        EXPECT_GE(gear.max.y, safe.max.y - 0.25f * safe.Size().y) << "top";
    }
}

// The shades of the modal panels take every touch of the window, the settings
// panel's too, which sits in the window's corner rather than in the column.
TEST_F(ScreenLayoutTest, EveryShadeCoversTheWholeWindow) {
    Scene* scene = LoadGame();
    ASSERT_NE(scene, nullptr);
    // All of them are open at once, which is fine here because only the shades are measured, not
    // overlaps.
    for (const char* name : {"Settings Panel", "Reset Confirm", "Restart Confirm", "Finale", "Level Map"})
        Find(scene, name)->SetActive(true);
    if (auto* rt = Find(scene, "Settings Panel")->GetComponent<RectTransform>()) rt->SetSizeDelta({640, 1030});
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        Device::SetScreenSize(shape.width, shape.height);
        ASSERT_TRUE(Device::SetSafeAreaOverride(shape.safeArea));
        Frames(1);
        const glm::vec2 size(shape.width, shape.height);
        int shades = 0;
        for (const UiElement& e : UiLayout::Run(size).elements) {
            if (!e.rect || !IsShade(*e.object) || e.object->Name() == "Start Button") continue;
            ++shades;
            const UiRect& r = e.screenRect;
            // Compared with the whole window, not the safe area, so the strip beside a notch is
            // covered too. There is no slack: a shade may reach past an edge but not stop short of
            // it.
            EXPECT_TRUE(r.min.x <= 0 && r.min.y <= 0 && r.max.x >= size.x && r.max.y >= size.y)
                << "a gap beside " << Describe({e.object->HierarchyPath(), r});
        }
        // Catches shades that were renamed or left inactive, which the loop would skip silently.
        EXPECT_GE(shades, 4);
    }
}

// Reference pixels between a button's edges and its label.
constexpr glm::vec2 kButtonPadding{24, 10};

// Puts each term into the text that shows it, in each language, and measures it with the style the
// text itself picks for its box.
TEST_F(ScreenLayoutTest, EveryLocalizedTextFitsItsBoxInEveryLanguageWithEveryGlyph) {
    Localization& table = ServicesSystem::Localization();
    const std::vector<std::string> languages = table.Languages();
    // A pinned count: adding or dropping a language must be matched here.
    ASSERT_EQ(languages.size(), 5u);
    Scene* scene = LoadGame();
    ASSERT_NE(scene, nullptr);
    Device::SetScreenSize(1080, 1920);
    for (const char* name : {"Win Group", "Lose Group", "No Video Message", "Settings Panel", "Reset Confirm",
                             "How To Play", "Goal Message", "Goal Hint", "Piece Card must_stay",
                             "Piece Card either_way", "Piece Card bomb", "Piece Card glass", "Piece Card vortex",
                             "Start Panel", "Finale", "Level Map", "Restart Confirm", "Restart Continue Button",
                             "Round Label"})
        Find(scene, name)->SetActive(true);
    if (auto* rt = Find(scene, "Settings Panel")->GetComponent<RectTransform>()) rt->SetSizeDelta({640, 1030});
    Frames(1);
    // The returned frame is not used; the boxes are read later through RectTransform::Rect().
    UiLayout::Run({1080, 1920});
    // Pairs rather than a map, since one text can carry several terms.
    std::vector<std::pair<Text*, std::string>> labels;  // every text with a term, and the goal line's terms
    for (GameObject* go : scene->ObjectsInHierarchyOrder())
        if (auto* lt = go->GetComponent<LocalizedText>(); lt && go->GetComponent<Text>())
            labels.emplace_back(go->GetComponent<Text>(), lt->Term());
    Text* goal = Find(scene, "Goal Text")->GetComponent<Text>();
    for (const char* term : {"GOAL_FALL", "GOAL_FALL_KEEP", "GOAL_KEEP", "GOAL_ANY"}) labels.emplace_back(goal, term);
    // Texts the game fills in with numbers ("{0}" stands for them).
    const std::pair<const char*, const char*> filled[] = {
        {"Stars Caption", "STARS_FIRST_BALL"}, {"Stars Caption", "STARS_SECOND_BALL"},
        {"Stars Caption", "STARS_MORE_BALLS"}, {"Round Label Text", "ROUND"}, {"Finale Round", "FINALE_ROUND"},
        {"Restart Continue Label", "CONTINUE_AT_LEVEL"}, {"Restart Continue Label", "CONTINUE_AT_LEVEL_ROUND"}};
    // The translations are measured with "{0}" left in, so the placeholder's own width stands for
    // the number.
    for (auto [name, term] : filled) labels.emplace_back(Find(scene, name)->GetComponent<Text>(), term);
    Text* reason = Find(scene, "Lose Reason")->GetComponent<Text>();
    for (const char* term : {"LOSE_STAY_FELL", "LOSE_FALL_LEFT"}) labels.emplace_back(reason, term);
    // The lists above add 13 pairs by name (4 + 7 + 2), so this needs at least 8 more found
    // through LocalizedText.
    ASSERT_GT(labels.size(), 20u);

    for (const std::string& language : languages) {
        ASSERT_TRUE(table.SetLanguage(language));
        for (auto& [text, term] : labels) {
            const std::string shown = table.GetTranslation(term);
            SCOPED_TRACE(language + " " + term + ": " + shown);
            const UiRect box = text->GetGameObject().GetComponent<RectTransform>()->Rect();
            text->SetText(shown);
            // FittedStyle isn't handed the string, so SetText has to come first. The same style
            // then serves the height, word and glyph checks.
            const TextStyle style = text->FittedStyle(box, 1.0f);
            // The box width as the last argument makes the text wrap; the word check below leaves
            // it out to measure one unbroken line.
            const glm::vec2 wrapped = PreferredTextSize(shown, style, 1.0f, box.Size().x);
            EXPECT_LE(wrapped.y, box.Size().y + 0.5f) << "taller than its box (" << box.Size().y << ")";
            // A button's label keeps clear of the button's edges, on two lines too.
            if (const Transform* parent = text->GetTransform().Parent();
                parent && parent->GetGameObject().GetComponent<Selectable>()) {
                const UiRect button = parent->GetGameObject().GetComponent<RectTransform>()->Rect();
                // The narrower of the two gaps decides: in a button spanning 0-300, a label box at
                // 30-270 passes and one at 20-280 fails.
                EXPECT_GE(std::min(box.min.x - button.min.x, button.max.x - box.max.x), kButtonPadding.x) << "sides";
                EXPECT_GE(std::min(box.min.y - button.min.y, button.max.y - box.max.y), kButtonPadding.y) << "top, bottom";
            }
            // Splits at whitespace, so a run without spaces counts as one word. A word too wide
            // for the box could still pass the height check once broken, which is why it is
            // measured by itself.
            std::istringstream words(shown);
            for (std::string word; words >> word;)
                EXPECT_LE(PreferredTextSize(word, style, 1.0f).x, box.Size().x + 0.5f) << "'" << word << "' breaks";
            // Every character has a glyph of its own in the weight it is drawn in.
            const FontAtlas* atlas = Fonts::Get(style.bold, 48);
            ASSERT_NE(atlas, nullptr);
            // A private-use code point that no text here should contain. The check relies on Find
            // returning one shared glyph for whatever the atlas lacks, and so compares addresses.
            const Glyph* missing = &atlas->Find(0x10FFFD);
            const std::u32string cps = [&] {
                std::u32string out;
                for (size_t i = 0; i < shown.size();) {
                    const unsigned char c = static_cast<unsigned char>(shown[i]);
                    // The lead byte gives the length of the UTF-8 sequence; the text is taken to
                    // be valid UTF-8.
                    const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
                    // Keeps only the lead byte's payload bits: the mask is 0x1F for two bytes,
                    // 0x0F for three, 0x07 for four. For C3 A9, 0xC3 gives 3, and 3 << 6 | 0x29
                    // makes U+00E9.
                    char32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
                    // The size check keeps a sequence cut off at the end from reading past the
                    // string.
                    for (int k = 1; k < n && i + k < shown.size(); ++k) cp = (cp << 6) | (shown[i + k] & 0x3F);
                    out += cp;
                    i += n;
                }
                return out;
            }();
            for (char32_t cp : cps)
                if (cp != ' ') {
                    EXPECT_NE(&atlas->Find(cp), missing) << "no glyph for U+" << std::hex << int(cp);
                }
        }
    }
}

TEST(BannerRoomTest, TheViewWidensOnlyAsMuchAsTheBannerNeeds) {
    // Below the view's centre at depth 3.6. With radius 0.18 its lowest point has the slope 1.43 /
    // 3.6 = 0.397, which at 50 degrees lands at about 0.926 of the height.
    const glm::vec3 ball(0, -1.25f, 3.6f);
    EXPECT_FLOAT_EQ(BannerRoom::FieldOfViewFor(50, ball, 0.18f, 0.0f, 0.02f), 50) << "no banner";
    // Each of these puts the limit above 0.926: a banner of 0.08 with the gap of 0.02 leaves 0.90,
    // which takes about 52.8 degrees.
    for (float banner : {0.08f, 0.12f, 0.2f}) {
        SCOPED_TRACE(banner);
        const float fov = BannerRoom::FieldOfViewFor(50, ball, 0.18f, banner, 0.02f);
        EXPECT_GT(fov, 50);
        // The ball's lowest point on screen, as a fraction of the height from the top.
        const float lowest = 0.5f + 0.5f * ((-ball.y + 0.18f) / ball.z) / std::tan(glm::radians(fov) / 2);
        // Equality, not just clearance: a view wider than needed would shrink the scene for
        // nothing and fails as well.
        EXPECT_NEAR(lowest, 1.0f - banner - 0.02f, 1e-4f) << "just above the banner";
    }
    // The limit is 0.93 here, just below the ball's 0.926, so the angle must come back unchanged.
    EXPECT_FLOAT_EQ(BannerRoom::FieldOfViewFor(50, ball, 0.18f, 0.05f, 0.02f), 50) << "already clear";
}
