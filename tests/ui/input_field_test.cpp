/*
 * Drives one integer input field, partly by direct calls and partly by taps, text and keys fed
 * through Input. A tap on the field focuses it; text and keys then reach it during the next frame,
 * pass the content filter and show up in its Value text, while the Hint text is visible only when
 * the field is empty. Return calls the submit list, seen as "Hit" in UiProbe::calls, and ends the
 * focus.
 */
#include <gtest/gtest.h>

#include "platform/ui/canvas_group.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "tests/ui/ui_fixture.h"

using namespace platform;
using test::UiProbe;

namespace {

class InputFieldTest : public test::UiTest {
protected:
    // The base fixture is set up first, as the scene is loaded on top of it. The field finds its
    // text and placeholder by the ids 3 and 4.
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(Load("field", R"({"objects": [
          {"id": 50, "name": "Probe", "components": [{"type": "UiProbe"}]},
          {"name": "Events", "components": [{"type": "EventSystem"}]},
          {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Group", "components": [{"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [1, 1],
                                               "_sizeDelta": [0, 0]}, {"type": "CanvasGroup"}], "children": [
              {"id": 2, "name": "Field", "components": [
                {"type": "RectTransform", "_sizeDelta": [600, 100]},
                {"type": "Image"},
                {"type": "InputField", "_contentType": "IntegerNumber", "_textComponent": 3, "_placeholder": 4,
                 "_onSubmit": [{"target": 50, "component": "UiProbe", "operation": "Hit"}]}],
               "children": [
                {"id": 3, "name": "Value", "components": [{"type": "RectTransform", "_anchorMin": [0, 0],
                  "_anchorMax": [1, 1], "_sizeDelta": [0, 0]}, {"type": "Text", "_alignment": "MiddleLeft"}]},
                {"id": 4, "name": "Hint", "components": [{"type": "RectTransform", "_anchorMin": [0, 0],
                  "_anchorMax": [1, 1], "_sizeDelta": [0, 0]}, {"type": "Text", "_text": "Level"}]}]}]}]}]})"));
        field = Get<InputField>("Field");
        ASSERT_TRUE(field);
    }
    // Not owned: it points into the loaded scene and holds only as long as that scene does.
    InputField* field = nullptr;
};

TEST_F(InputFieldTest, ContentTypesFilterWhatIsTyped) {
    // A minus is kept only as the first character, so "5-2" gives "52" and "--1" gives "-1". The
    // standard type drops the line break but keeps other text. A limit of 0 means no limit.
    struct { ContentType type; int limit; const char* typed; const char* kept; } cases[] = {
        {ContentType::IntegerNumber, 0, "12a3", "123"},
        {ContentType::IntegerNumber, 0, "-5", "-5"},
        {ContentType::IntegerNumber, 0, "5-2", "52"},
        {ContentType::IntegerNumber, 0, "--1", "-1"},
        {ContentType::IntegerNumber, 0, " 7.5", "75"},
        {ContentType::Standard, 0, "Hé\nllo", "Héllo"},
        {ContentType::Standard, 3, "abcdef", "abc"},
    };
    for (const auto& c : cases) {
        // Emptied first, because the rule for the minus and the limit both depend on what is
        // already there.
        field->SetText("");
        field->SetContentType(c.type);
        field->SetCharacterLimit(c.limit);
        field->TypeText(c.typed);
        EXPECT_EQ(field->GetText(), c.kept) << c.typed;
    }
    field->SetContentType(ContentType::IntegerNumber);
    // The x is dropped before the minus is looked at, so the minus still counts as first.
    field->SetText("x-12y");  // set from code: filtered the same way
    EXPECT_EQ(field->GetText(), "-12");
}

TEST_F(InputFieldTest, TapFocusesTypingEditsReturnSubmits) {
    Tap({540, 960});
    ASSERT_TRUE(field->IsFocused());
    // Two pieces of text in one frame are both taken, in order, and the x is filtered out.
    FrameWith([] { Input::FeedText("4"); Input::FeedText("2x"); });
    EXPECT_EQ(field->GetText(), "42");
    EXPECT_EQ(Get<Text>("Value")->GetText(), "42");
    EXPECT_FALSE(Get<Text>("Hint")->Enabled());  // placeholder hidden while there is text
    // Counted now, while "42" and the caret are shown; the keys below change both.
    size_t focusedQuads = UiSystem::BuildDrawList().Size();
    // Press and release come in separate frames, and only one character may go.
    FrameWith([] { Input::FeedKey("Backspace", true); });
    FrameWith([] { Input::FeedKey("Backspace", false); });
    EXPECT_EQ(field->GetText(), "4");
    FrameWith([] { Input::FeedKey("Return", true); });
    EXPECT_EQ(UiProbe::calls, (std::vector<std::string>{"Hit"}));
    EXPECT_FALSE(field->IsFocused());
    size_t unfocusedQuads = UiSystem::BuildDrawList().Size();
    // Background + "42" + caret while focused; background + "4" after.
    EXPECT_EQ(focusedQuads, 4u);
    // The hidden hint adds nothing to either count: 1 + 2 + 1 = 4 before, 1 + 1 = 2 after.
    EXPECT_EQ(unfocusedQuads, 2u);
}

TEST_F(InputFieldTest, TapElsewhereOrALockedGroupUnfocuses) {
    Tap({540, 960});
    ASSERT_TRUE(field->IsFocused());
    // The field spans x 240 to 840 and y 910 to 1010, so this point is well outside it.
    Tap({50, 50});
    EXPECT_FALSE(field->IsFocused());
    Get<CanvasGroup>("Group")->SetInteractable(false);
    Tap({540, 960});
    EXPECT_FALSE(field->IsFocused());
    // A digit would pass the filter, so the text staying empty shows that the field was not
    // listening.
    FrameWith([] { Input::FeedText("9"); });
    EXPECT_EQ(field->GetText(), "");
    EXPECT_TRUE(Get<Text>("Hint")->Enabled());
}

}  // namespace
