/*
 * Exercises the toolkit's static helpers on live scene objects: transforms, layers, UI components,
 * copying and destroying, and the shared log string. The scene cases start from an empty or loaded
 * scene, call a helper, then read the result back through the platform's own getters, so a helper
 * that only updated its own state would fail. Expectations within a case build on one another,
 * because later calls start from the values that earlier ones left. The last case needs no scene
 * and uses a plain test without the UI fixture.
 */
#include <gtest/gtest.h>

#include "platform/core/errors.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "tests/ui/ui_fixture.h"
#include "toolkit/core/utils/instantiation_utils.h"
#include "toolkit/core/utils/log_utils.h"
#include "toolkit/core/utils/scene_object_extensions.h"
#include "toolkit/core/utils/transform_extensions.h"
#include "toolkit/core/utils/ui_extensions.h"

using namespace platform;
using namespace Orvane::Core;

namespace {

using ToolkitExtensions = test::UiTest;

TEST_F(ToolkitExtensions, TransformSettersWorkLocallyOrInTheWorld) {
    EmptyScene("tr_ext");
    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform().SetPosition({10, 0, 0});
    Transform& tr = GameObject::Create("Child", &parent->GetTransform())->GetTransform();
    tr.SetLocalPosition({1, 2, 3});

    // With true the value is written to the local position, so the parent's offset of 10 plays no
    // part.
    TransformExtensions::SetX(tr, 5, true);
    EXPECT_EQ(tr.LocalPosition(), glm::vec3(5, 2, 3));
    // With false the value is a world coordinate. The parent stands at x = 10, so world 5 is
    // stored as local 5 - 10 = -5, while y and z stay as they were.
    TransformExtensions::SetX(tr, 5, false);
    EXPECT_EQ(tr.Position(), glm::vec3(5, 2, 3));
    EXPECT_EQ(tr.LocalPosition(), glm::vec3(-5, 2, 3));
    TransformExtensions::AddY(tr, 1, true);
    // The parent is neither turned nor scaled, so a world step of -3 is also a local step of -3
    // and z goes from 3 to 0.
    TransformExtensions::AddZ(tr, -3, false);
    EXPECT_EQ(tr.LocalPosition(), glm::vec3(-5, 3, 0));
}

TEST_F(ToolkitExtensions, SetLayerRecursivelyReachesGrandchildrenAndRefusesUnknownLayers) {
    EmptyScene("layers");
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", &root->GetTransform());
    GameObject* grandchild = GameObject::Create("Grandchild", &child->GetTransform());
    GameObject* sibling = GameObject::Create("Sibling", &root->GetTransform());

    // The layer name resolves to number 2, which is what the objects report afterwards. The
    // sibling is in the list to show that the walk covers branches as well as depth.
    SceneObjectExtensions::SetLayerRecursively(*root, "Ignore Raycast");
    for (GameObject* go : {root, child, grandchild, sibling}) EXPECT_EQ(go->Layer(), 2) << go->Name();

    // Either would otherwise land on another layer (the object clamps to 0..31).
    EXPECT_THROW(SceneObjectExtensions::SetLayerRecursively(*root, "No Such Layer"), ArgumentOutOfRangeError);
    // The number form has to refuse 40 itself, since the clamp would quietly turn it into 31.
    EXPECT_THROW(SceneObjectExtensions::SetLayerRecursively(*root, 40), ArgumentOutOfRangeError);
    EXPECT_EQ(grandchild->Layer(), 2) << "a refused call changes nothing";
    // The walk starts at the object it is given and goes downwards only: the root above keeps 2
    // while the grandchild below takes 9.
    SceneObjectExtensions::SetLayerRecursively(*child, 9);
    EXPECT_EQ(root->Layer(), 2);
    EXPECT_EQ(grandchild->Layer(), 9);
}

TEST_F(ToolkitExtensions, ColourAndGroupSetters) {
    EmptyScene("ui_ext");
    GameObject* go = GameObject::Create("Panel");
    auto* image = go->AddComponent<Image>();
    auto* group = go->AddComponent<CanvasGroup>();
    image->SetColor({0.2f, 0.4f, 0.6f, 1.0f});

    UIExtensions::SetAlpha(*image, 0.5f);
    EXPECT_EQ(image->GetColor(), Color(0.2f, 0.4f, 0.6f, 0.5f));
    // The 0.9 passed in is dropped, and the 0.5 set by the previous call survives next to the new
    // red, green and blue.
    UIExtensions::SetColorButKeepCurrentAlpha(*image, {1, 0, 0, 0.9f});
    EXPECT_EQ(image->GetColor(), Color(1, 0, 0, 0.5f));

    UIExtensions::SetState(*group, false, true);
    EXPECT_FALSE(group->Interactable());
    EXPECT_TRUE(group->BlocksRaycasts());

    // A plain transform gives null instead of an error, so callers have to check the result. Once
    // the component is added, the same call returns it.
    EXPECT_EQ(UIExtensions::ToRectTransform(go->GetTransform()), nullptr);
    auto* rect = go->AddComponent<RectTransform>();
    EXPECT_EQ(UIExtensions::ToRectTransform(go->GetTransform()), rect);
}

TEST_F(ToolkitExtensions, ScreenPositionIsInTheCanvasSpaceOrFarAwayWithoutACanvas) {
    Load("screen_pos", R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
        {"name": "Badge", "components": [{"type": "RectTransform", "_anchorMin": [1, 1], "_anchorMax": [1, 1],
                                          "_pivot": [1, 1], "_sizeDelta": [100, 100]}]}]},
      {"name": "Loose", "components": [{"type": "RectTransform"}]}
    ]})");
    // No frame has run since loading, so the layout is computed by hand before positions are read.
    UiSystem::UpdateLayout();
    // 1080x1920 is the reference size: canvas units are pixels, measured from the canvas centre.
    const glm::vec2 badge = TransformExtensions::GetScreenPosition(*Get<RectTransform>("Badge"));
    // The badge's anchors and pivot are all at (1, 1), which puts its pivot on the canvas's top
    // right corner: 1080 / 2 = 540 and 1920 / 2 = 960. Its size of 100 does not enter into it.
    EXPECT_NEAR(badge.x, 540, 1e-3f);
    EXPECT_NEAR(badge.y, 960, 1e-3f);
    // Loose has no Canvas above it, so it gets a fixed far-off point, compared exactly because it
    // is a constant and not a computed position.
    EXPECT_EQ(TransformExtensions::GetScreenPosition(*Get<RectTransform>("Loose")), glm::vec2(10000000, 10000000));
}

TEST_F(ToolkitExtensions, InstantiateCopiesUnderTheParentAndDestroyWaitsForTheFrameEnd) {
    EmptyScene("copies");
    GameObject* list = GameObject::Create("List");
    GameObject* row = GameObject::Create("Row");
    auto* image = row->AddComponent<Image>();
    image->SetColor({1, 0, 0, 1});

    GameObject* copy = InstantiationUtils::Instantiate(row, &list->GetTransform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTransform().Parent(), &list->GetTransform());
    // Given a component, the helper copies the object that carries it and returns the matching
    // component of the copy, already placed under the new parent.
    Image* imageCopy = InstantiationUtils::Instantiate(image, &list->GetTransform());
    ASSERT_NE(imageCopy, nullptr);
    EXPECT_NE(imageCopy, image) << "the copy's component, not the original";
    EXPECT_EQ(imageCopy->GetColor(), Color(1, 0, 0, 1));
    EXPECT_EQ(imageCopy->GetTransform().Parent(), &list->GetTransform());

    // A Ref turns false once its object is gone. The raw pointer could not be tested that way
    // after the frame ends.
    Ref<GameObject> doomed = copy;
    InstantiationUtils::Destroy(copy, true);
    EXPECT_TRUE(doomed) << "still there until the frame ends";
    Frames(1);
    EXPECT_FALSE(doomed);
    EXPECT_TRUE(Ref<Image>(imageCopy)) << "only what was asked for goes";
}

TEST(ToolkitLogUtils, OneSharedBuilderEmptiedOnEveryRequest) {
    std::string& first = LogUtils::GetAndClearStringBuilder();
    first += "spawned 3";
    // Both requests hand out the same string, so the second one also wipes the text seen through
    // the first reference. A caller must use or copy its text before anything else asks for the
    // builder.
    std::string& second = LogUtils::GetAndClearStringBuilder();
    EXPECT_EQ(&first, &second);
    EXPECT_TRUE(second.empty());
}

}  // namespace
