/*
 * Loads small scenes from JSON strings, runs a layout pass and compares the resulting rectangles
 * with hand-worked numbers. LayoutTest builds one padded vertical list, and the tests vary its
 * alignment, size control, child order and size fitting; a last scene covers a horizontal row and
 * wrapped text. A scene change shows up in Rect() after UiSystem::UpdateLayout, so the tests lay
 * out again between an edit and its check. Coordinates are canvas units with y pointing up, so the
 * first child of a column has the highest y.
 */
#include <gtest/gtest.h>

#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/ui/ui_fixture.h"

using namespace platform;

namespace {

// Objects are looked up by name, so a test that loads a second scene with the same names resets
// the scene manager first.
class LayoutTest : public test::UiTest {
protected:
    // "List": 400 x 1000 at the canvas's bottom-left, with a vertical group; three
    // children A, B, C that prefer 200 wide and 100, 50, 100 tall.
    void LoadList(const std::string& group, const std::string& fitter = "") {
        // Builds one child with an empty RectTransform, so its size and place come from the
        // LayoutElement's preferences and the group above it.
        auto child = [](const char* name, int h) {
            return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "RectTransform"},
                {"type": "LayoutElement", "_preferredWidth": 200, "_preferredHeight": )" + std::to_string(h) + "}]}";
        };
        // The two arguments are spliced in as raw JSON. group lands inside the layout group's
        // object after a comma, so it must be non-empty and must not start with one; fitter lands
        // after that object in the components array, so it must start with a comma.
        std::string json = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "List", "components": [
              {"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [0, 0], "_pivot": [0, 0],
               "_sizeDelta": [400, 1000]},
              {"type": "VerticalLayoutGroup", "_padding": {"left": 10, "right": 20, "top": 30, "bottom": 40},
               "_spacing": 5, )" + group + "}" + fitter + R"(],
             "children": [)" + child("A", 100) + "," + child("B", 50) + "," + child("C", 100) + "]}]}]}";
        ASSERT_TRUE(Load("list", json));
        UiSystem::UpdateLayout();
    }
    // Gives the rectangle in layout space, before canvas scaling to the screen.
    static UiRect R(const char* name) { return Get<RectTransform>(name)->Rect(); }
};

// One set of group options and the rectangles expected for A, B and C, written as min corner then
// max corner.
struct ColumnCase {
    const char* name;
    std::string group;
    UiRect a, b, c;
};

// Padding leaves an inner box from x 10 to 380 and y 40 to 970. With preferred sizes A hangs from
// 970 down to 870, B follows 5 lower from 865 to 815, and C from 810 to 710. Lower-right alignment
// puts the same 260-high block on y 40; middle alignment leaves (930 - 260) / 2 = 335 above it, so
// A's top is 635.
TEST_F(LayoutTest, VerticalGroupTable) {
    // Expansion is switched off explicitly so that spare space stays empty and alignment has
    // something to act on.
    const std::string fixed = R"("_childForceExpandWidth": false, "_childForceExpandHeight": false)";
    const ColumnCase cases[] = {
        {"preferred sizes from the top-left", fixed, {{10, 870}, {210, 970}}, {{10, 815}, {210, 865}},
         {{10, 710}, {210, 810}}},
        {"aligned lower-right", fixed + R"(, "_childAlignment": "LowerRight")", {{180, 200}, {380, 300}},
         {{180, 145}, {380, 195}}, {{180, 40}, {380, 140}}},
        {"middle-centre", fixed + R"(, "_childAlignment": "MiddleCenter")", {{95, 535}, {295, 635}},
         {{95, 480}, {295, 530}}, {{95, 375}, {295, 475}}},
        // 930 inner height, 260 used: 670 shared out, 223.33 each; widths fill the 370 inner width.
        {"force expand both", R"("_childForceExpandWidth": true, "_childForceExpandHeight": true)",
         {{10, 646.67f}, {380, 970}}, {{10, 368.33f}, {380, 641.67f}}, {{10, 40}, {380, 363.33f}}},
        // Sizes not controlled: children keep their own 100 x 100.
        {"sizes left to the children", R"("_childControlWidth": false, "_childControlHeight": false,
          "_childForceExpandWidth": false, "_childForceExpandHeight": false)",
         {{10, 870}, {110, 970}}, {{10, 765}, {110, 865}}, {{10, 660}, {110, 760}}},
    };
    for (const auto& c : cases) {
        // The cases reuse the same object names, so the previous scene must go before the next one
        // loads, or a lookup could find the old A, B or C.
        SceneManager::Reset();
        LoadList(c.group);
        const UiRect* expected[] = {&c.a, &c.b, &c.c};
        const char* names[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) {
            UiRect got = R(names[i]);
            EXPECT_NEAR(got.min.x, expected[i]->min.x, 0.01f) << c.name << " " << names[i];
            EXPECT_NEAR(got.min.y, expected[i]->min.y, 0.01f) << c.name << " " << names[i];
            EXPECT_NEAR(got.max.x, expected[i]->max.x, 0.01f) << c.name << " " << names[i];
            EXPECT_NEAR(got.max.y, expected[i]->max.y, 0.01f) << c.name << " " << names[i];
        }
    }
}

// The same list is edited three ways without reloading: a child is hidden, a child is moved to the
// end, and a child is created from code. A pass after each edit must give positions from the
// current active children in their sibling order.
TEST_F(LayoutTest, ReLaysOutWhenChildrenChangeOrMove) {
    const std::string fixed = R"("_childForceExpandWidth": false, "_childForceExpandHeight": false)";
    LoadList(fixed);
    Find("B")->SetActive(false);
    UiSystem::UpdateLayout();
    EXPECT_NEAR(R("C").max.y, 865, 0.01f);  // moved up into B's place
    Find("B")->SetActive(true);
    // The order becomes B, C, A: B takes 970 to 920, C 915 to 815, and A starts at 810.
    Get<RectTransform>("A")->SetAsLastSibling();
    UiSystem::UpdateLayout();
    EXPECT_NEAR(R("B").max.y, 970, 0.01f);
    EXPECT_NEAR(R("A").max.y, 810, 0.01f);
    // D has no LayoutElement, so it keeps the 30 height set through its size delta. It is appended
    // after A, which ends at 710, and starts one spacing lower at 705.
    GameObject* d = GameObject::Create("D", &Find("List")->GetTransform());
    d->AddComponent<RectTransform>()->SetSizeDelta({50, 30});
    UiSystem::UpdateLayout();
    EXPECT_NEAR(R("D").max.y, 705, 0.01f);
    EXPECT_NEAR(R("D").Size().y, 30, 0.01f);
}

// A fitter replaces the 400 x 1000 size with what the content needs, whether the content is a
// layout group or a text on the same object.
TEST_F(LayoutTest, ContentSizeFitterWrapsAListAndALabel) {
    LoadList(R"("_childForceExpandWidth": false, "_childForceExpandHeight": false)",
             R"(, {"type": "ContentSizeFitter", "_horizontalFit": "PreferredSize", "_verticalFit": "PreferredSize"})");
    // 30 + 100 + 5 + 50 + 5 + 100 + 40 high, 10 + 200 + 20 wide.
    EXPECT_EQ(R("List").Size(), glm::vec2(230, 330));
    // With no spare height left, the last child rests on the bottom padding. The list's pivot is
    // its bottom-left corner, so shrinking leaves that corner at the origin.
    EXPECT_NEAR(R("C").min.y, 40, 0.01f);

    SceneManager::Reset();
    ASSERT_TRUE(Load("label", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Label", "components": [{"type": "RectTransform", "_sizeDelta": [10, 10]},
        {"type": "Text", "_text": "Hello there", "_fontSize": 40},
        {"type": "ContentSizeFitter", "_horizontalFit": "PreferredSize", "_verticalFit": "PreferredSize"}]}]}]})"));
    UiSystem::UpdateLayout();
    // The expected size is measured from the label's own style instead of being written down, so
    // the check does not depend on the font's metrics. The 10 x 10 size delta in the scene must
    // not survive.
    glm::vec2 want = PreferredTextSize("Hello there", Get<Text>("Label")->Style(), 1.0f);
    EXPECT_NEAR(R("Label").Size().x, want.x, 0.01f);
    EXPECT_NEAR(R("Label").Size().y, want.y, 0.01f);
}

// The row leaves width expansion at its default and turns height expansion off, so children widen
// but stay 40 tall. The column fits its height alone, which keeps its 200 width fixed as the
// wrapping limit for the paragraph.
TEST_F(LayoutTest, HorizontalRowSharesTheExtraWidthAndWrappedTextSetsColumnHeight) {
    ASSERT_TRUE(Load("row", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Row", "components": [
        {"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [0, 0], "_pivot": [0, 0], "_sizeDelta": [600, 100]},
        {"type": "HorizontalLayoutGroup", "_spacing": 20, "_childForceExpandHeight": false}],
       "children": [
        {"name": "L", "components": [{"type": "RectTransform"}, {"type": "LayoutElement", "_preferredWidth": 100, "_preferredHeight": 40}]},
        {"name": "M", "components": [{"type": "RectTransform"}, {"type": "LayoutElement", "_preferredWidth": 200, "_preferredHeight": 40}]}]},
      {"name": "Column", "components": [
        {"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [0, 0], "_pivot": [0, 0], "_sizeDelta": [200, 10]},
        {"type": "VerticalLayoutGroup"},
        {"type": "ContentSizeFitter", "_verticalFit": "PreferredSize"}],
       "children": [
        {"name": "Para", "components": [{"type": "RectTransform"}, {"type": "Text", "_text": "one two three four five six"}]}]}
    ]}]})"));
    UiSystem::UpdateLayout();
    // 280 wide spare, 140 each: 240 and 340.
    EXPECT_NEAR(R("L").Size().x, 240, 0.01f);
    // M starts after L's 240 plus the 20 spacing, and 260 + 340 ends exactly at the row's 600.
    EXPECT_NEAR(R("M").min.x, 260, 0.01f);
    EXPECT_NEAR(R("M").Size().x, 340, 0.01f);
    EXPECT_NEAR(R("M").Size().y, 40, 0.01f);
    // The paragraph wraps at 200 units and the column grows to hold it.
    TextStyle style = Get<Text>("Para")->Style();
    float wrapped = PreferredTextSize("one two three four five six", style, 1.0f, 200).y;
    // Guards against a vacuous match: if the text stayed on one line, both heights below could
    // agree without any wrapping having happened.
    EXPECT_GT(wrapped, PreferredTextSize("one", style, 1.0f).y * 2.5f);
    EXPECT_NEAR(R("Column").Size().y, wrapped, 0.01f);
    EXPECT_NEAR(R("Para").Size().x, 200, 0.01f);
}

}  // namespace
