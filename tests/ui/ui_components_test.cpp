/*
 * Runs UI components through loaded scenes and checks screen rectangles, opacity, draw order, the
 * world dump and the refusal of bad fields. Most tests load JSON, set a screen size or change a
 * component, then let UiSystem lay out or build a draw list and read the result back. Rect() is in
 * canvas units, whereas ScreenRect() includes the canvas scale and transform scales. The last test
 * bypasses scenes and hands a draw list straight to the sprite batch.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/sprite_batch.h"
#include "platform/scene/scene_dump.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_batch.h"
#include "tests/ui/ui_fixture.h"

using namespace platform;

namespace {

class UiComponentsTest : public test::UiTest {
protected:
    // Builds a panel 200 above the canvas centre, with a corner image 10 in from its top-right and
    // a label that fills it. The argument is spliced in before the components key, so when given
    // it must be a complete JSON member ending in a comma.
    void LoadPanelScene(const char* panelTransform = "") {
        std::string json = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
          "children": [
            {"name": "Panel", )" + std::string(panelTransform) + R"( "components": [
               {"type": "RectTransform", "_anchorMin": [0.5, 0.5], "_anchorMax": [0.5, 0.5], "_sizeDelta": [800, 600],
                "_anchoredPosition": [0, 200]},
               {"type": "Image", "_color": [0, 0, 1, 1]}],
             "children": [
               {"name": "Corner", "components": [
                  {"type": "RectTransform", "_anchorMin": [1, 1], "_anchorMax": [1, 1], "_pivot": [1, 1],
                   "_sizeDelta": [100, 100], "_anchoredPosition": [-10, -10]},
                  {"type": "Image"}]},
               {"name": "Label", "components": [
                  {"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]},
                  {"type": "Text", "_text": "<b>Level</b> <color=lime>3</color>", "_alignment": "MiddleCenter"}]}
             ]}
          ]}]})";
        ASSERT_TRUE(Load("panel", json));
    }
    static void ExpectRect(const UiRect& r, glm::vec2 min, glm::vec2 max, const std::string& what) {
        EXPECT_NEAR(r.min.x, min.x, 0.01f) << what;
        EXPECT_NEAR(r.min.y, min.y, 0.01f) << what;
        EXPECT_NEAR(r.max.x, max.x, 0.01f) << what;
        EXPECT_NEAR(r.max.y, max.y, 0.01f) << what;
    }
};

// Expected values are worked out in canvas units and then multiplied by the scale. At 540 x 960
// the scale is 0.5 and the canvas 1080 x 1920, so the panel spans (140, 860) to (940, 1460) in
// units and (70, 430) to (470, 730) on screen.
TEST_F(UiComponentsTest, ScreenRectanglesFollowTheCanvasScaler) {
    LoadPanelScene();
    for (glm::vec2 screen : {glm::vec2(1080, 1920), glm::vec2(540, 960), glm::vec2(768, 1024), glm::vec2(1080, 2520)}) {
        SetScreen(int(screen.x), int(screen.y));
        UiSystem::UpdateLayout();
        float s = CanvasScaleFactor(screen);
        glm::vec2 units = screen / s;
        glm::vec2 panelMin = units * 0.5f + glm::vec2(-400, -300 + 200), panelMax = panelMin + glm::vec2(800, 600);
        std::string at = std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y));
        ExpectRect(Get<RectTransform>("Panel")->ScreenRect(), panelMin * s, panelMax * s, "panel " + at);
        // The 100-wide corner image ends 10 short of the panel's edge, so it starts 110 short of
        // it.
        ExpectRect(Get<RectTransform>("Corner")->ScreenRect(), (panelMax - glm::vec2(110)) * s,
                   (panelMax - glm::vec2(10)) * s, "corner " + at);
        // The label is compared without the scale because Rect() stays in canvas units.
        ExpectRect(Get<RectTransform>("Label")->Rect(), panelMin, panelMax, "label " + at);
    }
}

TEST_F(UiComponentsTest, TransformScaleGrowsAnElementAndItsChildrenAboutThePivot) {
    LoadPanelScene(R"("transform": {"scale": [2, 2, 1]},)");
    SetScreen(1080, 1920);
    UiSystem::UpdateLayout();
    // Panel centre (540, 1160), 800 x 600, doubled.
    ExpectRect(Get<RectTransform>("Panel")->ScreenRect(), {-260, 560}, {1340, 1760}, "panel");
    // Unscaled, the corner spans (830, 1350) to (930, 1450). Its distances from the panel's pivot
    // double: 290 becomes 580, and 540 + 580 = 1120.
    ExpectRect(Get<RectTransform>("Corner")->ScreenRect(), {1120, 1540}, {1320, 1740}, "corner");
    EXPECT_EQ(Get<RectTransform>("Corner")->Rect().Size(), glm::vec2(100, 100));  // layout space is unscaled
    glm::vec2 local;
    // The reverse mapping undoes the doubling: (1340 - 540) / 2 = 400 and (1760 - 1160) / 2 = 300.
    ASSERT_TRUE(Get<RectTransform>("Panel")->ScreenToLocalPoint({1340, 1760}, local));
    EXPECT_EQ(local, glm::vec2(400, 300));  // the top-right corner, from the pivot
}

// Group alphas multiply down the tree, 0.5 * 0.5 = 0.25, unless a group ignores its parents, as
// Own does with 0.9. The image's own alpha comes on top: 0.25 * 0.8 = 0.2.
TEST_F(UiComponentsTest, OpacityMultipliesDownGroupsAndInactiveElementsDrawNothing) {
    ASSERT_TRUE(Load("groups", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Outer", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup", "_alpha": 0.5}], "children": [
        {"name": "Inner", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup", "_alpha": 0.5},
                                          {"type": "Image", "_color": [1, 0, 0, 0.8]}]},
        {"name": "Own", "components": [{"type": "RectTransform"},
                                        {"type": "CanvasGroup", "_alpha": 0.9, "_ignoreParentGroups": true}]},
        {"name": "Hidden", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]}
      ]}]}]})"));
    DrawList list = UiSystem::BuildDrawList();
    EXPECT_FLOAT_EQ(Get<RectTransform>("Inner")->EffectiveOpacity(), 0.25f);
    EXPECT_FLOAT_EQ(Get<RectTransform>("Own")->EffectiveOpacity(), 0.9f);
    ASSERT_EQ(list.Size(), 1u);  // the hidden image is skipped
    EXPECT_FLOAT_EQ(list.Quads()[0].color.a, 0.2f);
    Get<CanvasGroup>("Outer")->SetAlpha(0.0f);
    // An element with zero opacity adds no quad, rather than a transparent one. Own still has
    // opacity here but carries no graphic.
    EXPECT_EQ(UiSystem::BuildDrawList().Size(), 0u);
}

// Later quads cover earlier ones. Top comes first in the scene but has the higher sort order, so
// its green is drawn last; within a canvas the sibling order decides.
TEST_F(UiComponentsTest, SiblingOrderAndCanvasSortOrderAreDrawOrder) {
    ASSERT_TRUE(Load("order", R"({"objects": [
      {"name": "Top", "components": [{"type": "Canvas", "_sortOrder": 5}], "children": [
        {"name": "Cover", "components": [{"type": "RectTransform"}, {"type": "Image", "_color": [0, 1, 0, 1]}]}]},
      {"name": "Bottom", "components": [{"type": "Canvas", "_sortOrder": 1}], "children": [
        {"name": "Red", "components": [{"type": "RectTransform"}, {"type": "Image", "_color": [1, 0, 0, 1]}]},
        {"name": "Blue", "components": [{"type": "RectTransform"}, {"type": "Image", "_color": [0, 0, 1, 1]}]}]}
    ]})"));
    auto colors = [] {
        // Rebuilds the list on each call, so a sibling change shows without an explicit layout
        // call.
        std::vector<glm::vec4> out;
        DrawList list = UiSystem::BuildDrawList();
        for (const auto& q : list.Quads()) out.push_back(q.color);
        return out;
    };
    const glm::vec4 red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
    EXPECT_EQ(colors(), (std::vector<glm::vec4>{red, blue, green}));
    Get<RectTransform>("Red")->SetAsLastSibling();
    EXPECT_EQ(colors(), (std::vector<glm::vec4>{blue, red, green}));
}

TEST_F(UiComponentsTest, DumpShowsScreenRectOpacityActiveAndText) {
    LoadPanelScene();
    SetScreen(540, 960);
    // Runs a frame so the layout matches the new screen size before the dump reads it.
    Frames(1);
    nlohmann::json dump = DumpWorld();
    nlohmann::json label;
    for (auto& o : dump["scenes"][0]["objects"])
        if (o["path"] == "Canvas/Panel/Label") label = o;
    // The label stays null if the path was not found, so the search is checked before its
    // components are read.
    ASSERT_FALSE(label.is_null());
    nlohmann::json state;
    for (auto& c : label["components"])
        if (c["type"] == "RectTransform") state = c["state"];
    // The dump shows the text without its markup tags.
    EXPECT_EQ(state["text"], "Level 3");
    EXPECT_EQ(state["active"], true);
    EXPECT_EQ(state["opacity"], 1.0);
    // The rectangle is stored as min x, min y, max x, max y. The label fills the panel, so at
    // scale 0.5 the left edge is 140 * 0.5 = 70 and the top 1460 * 0.5 = 730.
    EXPECT_NEAR(state["screenRect"][0].get<float>(), 70.0f, 0.01f) << state.dump();
    EXPECT_NEAR(state["screenRect"][3].get<float>(), 730.0f, 0.01f);
}

// One bad field makes the whole load return null, and the log names the component and field. The
// cases cover an unknown enum name, an alignment number beyond the nine anchors, and two malformed
// click entries.
TEST_F(UiComponentsTest, BadFieldsAreRefusedWithTheFieldNamed) {
    struct { const char* component; const char* expected; } cases[] = {
        {R"({"type": "Image", "_type": "Fancy"})", "Image._type"},
        {R"({"type": "Text", "_alignment": 12})", "Text._alignment"},
        {R"({"type": "Button", "_onClick": [{"target": 1}]})", "Button._onClick"},
        {R"({"type": "Button", "_onClick": [{"target": 1, "component": "UiProbe", "operation": "Hit", "arg": 2}]})",
         "Button._onClick"},
    };
    for (const auto& c : cases) {
        // Messages from the previous case would otherwise satisfy the check, as two cases expect
        // the same name.
        Log::Clear();
        std::string json = R"({"objects": [{"id": 1, "name": "Canvas", "components": [{"type": "Canvas"}, )" +
                           std::string(c.component) + "]}]}";
        EXPECT_EQ(Load("bad", json), nullptr) << c.component;
        EXPECT_TRUE(Log::Contains(c.expected)) << c.component;
    }
    // Names and numbers are both accepted.
    Log::Clear();
    ASSERT_TRUE(Load("good", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"},
        {"type": "Image", "_type": "Filled", "_fillMethod": 2}]}]})"));
    EXPECT_EQ(Get<Image>("Canvas")->GetFillMethod(), FillMethod::Radial360);
    EXPECT_EQ(Get<Image>("Canvas")->Type(), ImageType::Filled);
}

// Submitting the same list twice appends two quads that share one texture handle, which shows the
// texture is remembered between calls.
TEST_F(UiComponentsTest, SubmitterUploadsTexturesOnceAndConvertsUvs) {
    SpriteBatch batch;
    UiBatchSubmitter submit(batch);
    auto tex = std::make_shared<UiTexture>();
    tex->width = tex->height = 4;
    // 4 x 4 pixels of four bytes make 64, so the texture is opaque white.
    tex->rgba.assign(64, 255);
    Sprite sprite = Sprite::FromTexture(tex);
    DrawList list;
    BuildImage(&sprite, ImageStyle{}, {{0, 0}, {40, 20}}, UiMapping{}, {1, 1, 1, 1}, list);
    submit.Submit(list);
    submit.Submit(list);
    ASSERT_EQ(batch.Quads().size(), 2u);
    EXPECT_EQ(batch.Quads()[0].texture, batch.Quads()[1].texture);
    // Corner 0 is the bottom-left and corner 2 the top-right; v is 0 at the image's top row and 1
    // at its bottom.
    EXPECT_EQ(batch.Quads()[0].uvs[2], glm::vec2(1, 0));  // image top row on the quad's top edge
    // Raising the version marks the pixels as changed. The handle has to stay the same because
    // quads already in the batch refer to it.
    tex->version++;
    EXPECT_EQ(submit.HandleFor(tex.get()), batch.Quads()[0].texture);  // re-uploaded under the same handle
    // Every quad keeps its own corner uvs (radial fills are not rectangles).
    EXPECT_EQ(batch.Quads()[0].uvs[0], glm::vec2(0, 1));
}

}  // namespace
