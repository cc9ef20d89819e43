/*
 * Checks how scene references turn into asset paths and how data assets are loaded from JSON
 * files, cached and refused. Tests write small files into a temporary directory that serves as the
 * asset root, load them through DataAssets and inspect either the typed result or the error text.
 * An asset may name others by path; these are loaded along with it and shared, so the cases also
 * cover identity, wrong types and references that form a loop. The cache is static and keyed by
 * path, which is why the fixture empties it before and after a test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/assets.h"
#include "platform/scene/scene_manager.h"
#include "tests/storage/temp_dir.h"
#include "tests/support/engine_fixture.h"
#include "toolkit/core/build_infos.h"
#include "toolkit/core/scene_data.h"
#include "toolkit/core/scene_field.h"

using namespace platform;
using Orvane::BuildPipeline::BuildInfos;
using Orvane::Core::DataAssets;
using Orvane::Core::Build::BuildTypePreset;
using Orvane::Core::SceneManagement::SceneData;
using Orvane::Core::SceneManagement::SceneDataList;
using Orvane::Core::SceneManagement::SceneField;

namespace {

// Points the asset root at a directory of its own for the length of a test, then puts the old root
// back so that later tests find the real assets.
class ToolkitSceneDataTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _oldRoot = Assets::Root();
        Assets::SetRoot(_dir.Path());
        // Tests reuse paths such as assets/data/..., and an entry cached from an earlier root
        // would be returned in place of the new file.
        DataAssets::Clear();
    }
    void TearDown() override {
        DataAssets::Clear();
        Assets::SetRoot(_oldRoot);
        EngineTest::TearDown();
    }
    void Write(const std::string& assetPath, const std::string& text) {
        auto full = std::filesystem::path(_dir.Path()) / assetPath;
        std::filesystem::create_directories(full.parent_path());
        // The stream is a temporary, so the text is flushed and the file closed at the end of this
        // statement, before any loader opens it.
        std::ofstream(full) << text;
    }

    platform::testing::TempDir _dir;
    std::string _oldRoot;
};

// The path is joined as it stands, without tidying: a leading slash gives a double slash, an
// extension already present is doubled, and backslashes and an empty path pass through.
TEST_F(ToolkitSceneDataTest, SceneAssetPathAddsPrefixAndExtensionAndNothingElse) {
    struct Case {
        const char* path;
        const char* assetPath;
    } cases[] = {
        {"", "assets/.json"},
        {"scenes/level_01", "assets/scenes/level_01.json"},
        {"/scenes/level_01", "assets//scenes/level_01.json"},
        {"scenes/level_01.json", "assets/scenes/level_01.json.json"},
        {"Scenes\\Level_01", "assets/Scenes\\Level_01.json"},
    };
    for (auto& c : cases) {
        SceneField field(c.path);
        EXPECT_EQ(field.SceneAssetPath(), c.assetPath) << c.path;
        // The stored path stays as given. Only SceneAssetPath adds to it.
        EXPECT_EQ(field.ScenePath(), c.path);
        EXPECT_EQ(static_cast<std::string>(field), c.path);
    }
}

TEST_F(ToolkitSceneDataTest, OnlyTheExactAssetPathFindsALoadedScene) {
    Write("assets/scenes/level_01.json", R"({"objects": []})");
    SceneManager::SetBuildList({"assets/scenes/level_01.json"});
    ASSERT_TRUE(SceneManager::LoadSceneNow("assets/scenes/level_01.json"));
    EXPECT_NE(SceneManager::GetSceneByPath(SceneField("scenes/level_01").SceneAssetPath()), nullptr);
    // These differ from the loaded scene by one detail: nothing at all, a leading slash, a second
    // extension or a capital letter. Lookup compares the text exactly, so a field has to be
    // spelled just as the scene was loaded.
    for (const char* near : {"", "/scenes/level_01", "scenes/level_01.json", "Scenes/level_01"})
        EXPECT_EQ(SceneManager::GetSceneByPath(SceneField(near).SceneAssetPath()), nullptr) << near;
}

// References to groups are paths in the JSON and become pointers on load. The list file has no
// type entry and still loads, because the caller names the type it wants.
TEST_F(ToolkitSceneDataTest, AListLoadsItsGroupsByPathAndSharesEachFile) {
    Write("assets/data/core.json", R"({"type": "SceneData", "_isCore": true,
        "_transitionScene": {"_scenePath": "scenes/cover"},
        "_scenes": [{"_scenePath": "scenes/game"}, {"_scenePath": "scenes/ui"}]})");
    Write("assets/data/list.json", R"({"_id": "main", "_coreScenes": ["assets/data/core.json"],
        "_scenes": ["assets/data/core.json", null]})");
    std::string error;
    auto list = DataAssets::Load<SceneDataList>("assets/data/list.json", &error);
    ASSERT_TRUE(list) << error;
    EXPECT_EQ(list->_id, "main");
    ASSERT_EQ(list->_coreScenes.size(), 1u);
    ASSERT_EQ(list->_scenes.size(), 2u);
    // Pointers are compared, not contents: naming core.json in two fields must not make two copies
    // that could drift apart.
    EXPECT_EQ(list->_coreScenes[0], list->_scenes[0]) << "one file, one asset";
    // A null entry keeps its place in the list, so code that walks the groups has to check for it.
    EXPECT_EQ(list->_scenes[1], nullptr);
    const SceneData& core = *list->_coreScenes[0];
    EXPECT_TRUE(core._isCore);
    EXPECT_EQ(core._transitionScene.ScenePath(), "scenes/cover");
    ASSERT_EQ(core._scenes.size(), 2u);
    EXPECT_EQ(core._scenes[0].SceneAssetPath(), "assets/scenes/game.json");
    EXPECT_EQ(core.AssetPath(), "assets/data/core.json");
    // Loading the path again returns the asset already held.
    EXPECT_EQ(DataAssets::Load<SceneDataList>("assets/data/list.json"), list);
}

// The message runs from the outer file inwards. For bad_group it names the file, then the field
// _scenes, then nowhere.json and its problem, so a fault in a nested asset can be traced back to
// the reference that led there.
TEST_F(ToolkitSceneDataTest, BadFilesNameFileFieldAndProblemAndLeaveNothingBehind) {
    struct Case {
        const char* name;
        const char* text;  // null: no file
        const char* expected;
    } cases[] = {
        {"missing", nullptr, "assets/data/missing.json: cannot open"},
        {"malformed", "{\"_id\": ", "malformed JSON"},
        {"not_object", "[1, 2]", "expected an object of fields"},
        {"unknown_field", R"({"_ids": "x"})", "_ids: no such field on SceneDataList"},
        {"wrong_value", R"({"_id": 3})", "_id: expected a string"},
        {"wrong_type", R"({"type": "BuildInfos"})", "expected \"SceneDataList\""},
        {"bad_group", R"({"_scenes": ["assets/data/nowhere.json"]})",
         "bad_group.json: _scenes: assets/data/nowhere.json: cannot open"},
        {"object_ref", R"({"_scenes": [{"_scenes": []}]})", "expected the path of a data asset"},
    };
    for (auto& c : cases) {
        std::string path = std::string("assets/data/") + c.name + ".json";
        // A null text leaves the file unwritten, which is the missing-file case.
        if (c.text) Write(path, c.text);
        // A new string for each case, so that text from the previous failure cannot satisfy the
        // searches below.
        std::string error;
        EXPECT_EQ(DataAssets::Load<SceneDataList>(path, &error), nullptr) << c.name;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
        // The path asked for has to appear even when the fault lies elsewhere, as with
        // nowhere.json.
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
    // Mended, the same path loads: a failure cached nothing.
    Write("assets/data/wrong_value.json", R"({"_id": "fixed"})");
    // Had the failed load above left an entry under this path, it would be returned here instead
    // of the mended file being read.
    auto list = DataAssets::Load<SceneDataList>("assets/data/wrong_value.json");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->_id, "fixed");
}

TEST_F(ToolkitSceneDataTest, AnAssetThatLeadsBackToItselfIsRefused) {
    // Build information -> scene groups -> the build information file again.
    Write("assets/data/loop.json", R"({"_sceneList": "assets/data/loop_list.json"})");
    // While loop.json is still loading, its list asks for loop.json again. Without a guard this
    // would recurse without end. The loop is reported before the mismatch between build
    // information and a scene group comes into play.
    Write("assets/data/loop_list.json", R"({"_scenes": ["assets/data/loop.json"]})");
    std::string error;
    EXPECT_EQ(DataAssets::Load<BuildInfos>("assets/data/loop.json", &error), nullptr);
    EXPECT_NE(error.find("assets/data/loop.json: refers back to itself"), std::string::npos) << error;

    Write("assets/data/group.json", R"({"type": "SceneData"})");
    ASSERT_TRUE(DataAssets::Load<SceneData>("assets/data/group.json"));
    // The asset is already cached under its own type. Asking for another type must fail with both
    // names in the message, not return the object as something it is not.
    EXPECT_FALSE(DataAssets::Load<SceneDataList>("assets/data/group.json", &error));
    EXPECT_NE(error.find("is a SceneData, not a SceneDataList"), std::string::npos) << error;
}

TEST_F(ToolkitSceneDataTest, BuildInfosReadPresetsByNameOrNumberAndClearToANewRecord) {
    Write("assets/data/groups.json", R"({"_id": "g"})");
    Write("assets/data/build.json", R"({"_changeset": 812, "_preset": "Release", "_buildMachine": "ci-7",
        "_buildId": 44, "_sceneList": "assets/data/groups.json"})");
    // Presets can also be written as numbers, and 3 stands for Master.
    Write("assets/data/build_number.json", R"({"_preset": 3})");
    Write("assets/data/build_bad.json", R"({"_preset": "Ship"})");

    auto infos = DataAssets::Load<BuildInfos>("assets/data/build.json");
    ASSERT_TRUE(infos);
    EXPECT_EQ(infos->_preset, BuildTypePreset::Release);
    ASSERT_TRUE(infos->_sceneList);
    EXPECT_EQ(infos->_sceneList->_id, "g");
    EXPECT_EQ(DataAssets::Load<BuildInfos>("assets/data/build_number.json")->_preset, BuildTypePreset::Master);
    std::string error;
    EXPECT_FALSE(DataAssets::Load<BuildInfos>("assets/data/build_bad.json", &error));
    // For an unknown name the message lists the accepted ones, beginning with None.
    EXPECT_NE(error.find("_preset: expected \"None\""), std::string::npos) << error;
    // Presets are ordered, so code may compare them with less-than. Reordering the enum would
    // change those comparisons and the meaning of stored numbers.
    EXPECT_LT(BuildTypePreset::Debug, BuildTypePreset::Master);

    // Clears the loaded object in place, so whoever holds the same pointer sees the change. The
    // result is compared with a newly built record, which catches a field that one of the two
    // forgets to reset.
    infos->ClearBuildInfos();
    BuildInfos fresh;
    EXPECT_EQ(infos->_changeset, fresh._changeset);
    EXPECT_EQ(infos->_preset, fresh._preset);
    EXPECT_EQ(infos->_buildMachine, "HAND");
    EXPECT_EQ(infos->_buildId, -1);
    EXPECT_EQ(infos->_sceneList, nullptr);
}

}  // namespace
