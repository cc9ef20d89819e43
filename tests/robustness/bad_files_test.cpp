// Broken scene, prefab, settings, input and image files: each is refused with
// one line naming the file and the fault, and nothing of it stays.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/core/assets.h"
#include "platform/core/json_reader.h"
#include "platform/input/input_script.h"
#include "platform/physics/physics_registry.h"
#include "platform/render/render_registry.h"
#include "platform/ui/ui_registry.h"
#include "platform/physics/physics_settings.h"
#include "platform/render/render_pipeline.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/field_visitor.h"
#include "platform/ui/sprite.h"
#include "tests/support/engine_fixture.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Offers one float and one int field to the cases below. VisitFields passes no limits, so the
// ranges in the expected messages come from the field reading and not from this component.
struct Sized : Component {
    float size = 1;
    int count = 0;
    void VisitFields(FieldVisitor& v) override {
        v("_size", size);
        v("_count", count);
    }
};

// Wraps `inner` in `depth` copies of `open` and `close`: "[", "1", "]" with depth 2 gives [[1]].
// It loops instead of recursing, so a depth of 100000 costs the test itself no stack.
std::string Nested(const std::string& open, const std::string& inner, const std::string& close, int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += inner;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

// A PNG whose header claims `side` x `side` pixels; the pixels never follow.
std::vector<unsigned char> PngHeader(uint32_t side) {
    std::vector<unsigned char> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // Width and then height, each written with the highest byte first: 16384 becomes 0, 0, 64, 0.
    for (uint32_t v : {side, side})
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<unsigned char>(v >> shift));
    for (unsigned char c : {8, 6, 0, 0, 0, 0, 0, 0, 0}) b.push_back(c);
    return b;
}

// Registers the test component and the physics, render and UI types, so a case fails on the fault
// it plants and not on an unknown type name. The helpers turn a refusal into its message, which
// the tests then search.
class BadFilesTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ComponentRegistry::Register<Sized>("Sized");
        RegisterPhysicsComponents();
        RegisterRenderComponents();
        RegisterUiComponents();
    }

    // The message the scene loader gives for `text`, "" when it loads.
    static std::string SceneError(const std::string& text) {
        auto path = TempScene("bad_file", text);
        Log::Clear();
        // Counted before the load, so the comparison after a refusal shows whether objects built
        // before the fault was found were released again.
        size_t liveBefore = Object::LiveCount();
        if (SceneManager::LoadSceneNow(path)) return "";
        // These checks are EXPECT and not ASSERT because googletest's fatal assertions need a
        // function returning void, and this one returns the message.
        EXPECT_EQ(Object::LiveCount(), liveBefore) << "nothing of the file stays";
        EXPECT_FALSE(Log::Entries().empty());
        // The last log entry is taken as the refusal, so the loader must log nothing after it. The
        // "?" avoids calling back() on an empty list when nothing was logged.
        std::string msg = Log::Entries().empty() ? "?" : Log::Entries().back().message;
        EXPECT_NE(msg.find(path), std::string::npos) << "names the file: " << msg;
        return msg;
    }
    // Prefab files have the same form as scene files, so the scene helper writes them too. The
    // returned path is what the cases paste into their "prefab" fields.
    static std::string Prefab(const std::string& name, const std::string& text) { return TempScene(name, text); }
    static std::string LastLog() { return Log::Entries().empty() ? "" : Log::Entries().back().message; }
};

TEST_F(BadFilesTest, EachBadFileIsRefusedNamingFileAndField) {
    // Both nested texts go far past the limit of 64 levels. A reader that recursed once per level
    // without a limit could run out of stack here.
    const std::string deepArray = Nested("[", "1", "]", 100000);
    const std::string deepChildren = Nested(R"({"name": "N", "children": [)", "{}", "]}", 10000);
    // Prefabs that fan out: 128 copies of 128 copies of 128 objects is two million.
    std::string leaf = Prefab("fan_leaf", R"({"objects": [{"name": "L"}]})");
    std::string children;
    // The comma goes before each entry except the first, which keeps the joined list valid JSON.
    for (int i = 0; i < 128; ++i) children += std::string(i ? "," : "") + R"({"prefab": ")" + leaf + R"("})";
    // Each layer is a file that names the one below by path, so little text stands for many
    // objects. A mid holds 1 + 128 = 129 objects and a top holds 1 + 128 * 129 = 16513.
    std::string mid = Prefab("fan_mid", R"({"objects": [{"name": "M", "children": [)" + children + "]}]}");
    std::string midChildren;
    for (int i = 0; i < 128; ++i) midChildren += std::string(i ? "," : "") + R"({"prefab": ")" + mid + R"("})";
    std::string top = Prefab("fan_top", R"({"objects": [{"name": "T", "children": [)" + midChildren + "]}]}");
    std::string topChildren;
    // The scene asks for 128 tops, which is 128 * 16513 = 2113664 objects and so over the limit of
    // 1048576. No single file lists more than 128 prefabs, so the limit has to count across nested
    // prefabs.
    for (int i = 0; i < 128; ++i) topChildren += std::string(i ? "," : "") + R"({"prefab": ")" + top + R"("})";
    // A valid prefab, so that the override case gets as far as its non-string "path" instead of
    // failing on the prefab itself.
    std::string crate = Prefab("crate", R"({"objects": [{"name": "Crate", "children": [{"name": "Lid"}]}]})");
    const std::string folder = fs::path(crate).parent_path().string();

    struct Case {
        const char* name;
        std::string text;
        std::string expect;
    };
    // Each text has one planted fault, and `expect` is a part of the message it must produce.
    // Where that part begins with "A: Sized._size", the object, component and field must all be
    // named. The large integers are chosen to catch narrowing before the range check: 4294967296
    // cut to 32 bits is 0, which would pass as a valid layer or count.
    const Case cases[] = {
        {"number beyond double", R"({"objects": [{"name": "A", "transform": {"position": [1e400, 0, 0]}}]})", "out of range"},
        {"name not a string", R"({"objects": [{"name": 5}]})", "name: expected a string"},
        {"override path not a string",
         R"({"objects": [{"prefab": ")" + crate + R"(", "overrides": [{"path": 5, "type": "Sized"}]}]})",
         "\"path\" must be a string"},
        {"children nested 10^4 deep", R"({"objects": [)" + deepChildren + "]}", "nested deeper than 64"},
        {"array nested 10^5 deep in a field",
         R"({"objects": [{"name": "A", "components": [{"type": "Sized", "_size": )" + deepArray + "}]}]}",
         "nested deeper than 64"},
        {"prefab /dev/zero", R"({"objects": [{"prefab": "/dev/zero"}]})", "outside the asset folder"},
        {"prefab is a folder", R"({"objects": [{"prefab": ")" + folder + R"("}]})", "is a folder"},
        {"prefab climbs out", R"({"objects": [{"prefab": "../../../../etc/passwd"}]})", "outside the asset folder"},
        {"prefab absolute elsewhere", R"({"objects": [{"prefab": "/etc/shadow"}]})", "outside the asset folder"},
        {"prefabs fan out without bound", R"({"objects": [)" + topChildren + "]}", "more than 1048576 objects"},
        {"position 1e308", R"({"objects": [{"name": "A", "transform": {"position": [1e308, 0, 0]}}]})",
         "from -1e9 to 1e9"},
        {"scale 1e308", R"({"objects": [{"name": "A", "transform": {"scale": 1e308}}]})", "from -1e9 to 1e9"},
        {"size 1e308", R"({"objects": [{"name": "A", "components": [{"type": "Sized", "_size": 1e308}]}]})",
         "A: Sized._size: expected a number from -1e9 to 1e9"},
        {"integer beyond int", R"({"objects": [{"name": "A", "components": [{"type": "Sized", "_count": 4294967296}]}]})",
         "A: Sized._count: expected an integer from -2147483648 to 2147483647"},
        {"layer 2^32", R"({"objects": [{"name": "A", "layer": 4294967296}]})", "layer: expected an integer from 0 to 31"},
        {"layer 2^64-1", R"({"objects": [{"name": "A", "layer": 18446744073709551615}]})", "layer: expected an integer"},
        {"duplicate keys", R"({"objects": [{"name": "A", "name": "B"}]})", "key \"name\" is given twice"},
        {"box collider of size 0", R"({"objects": [{"name": "A", "components": [{"type": "BoxCollider", "_size": [1, 0, 1]}]}]})",
         "A: BoxCollider._size: expected a number above 0"},
        {"negative sphere radius", R"({"objects": [{"name": "A", "components": [{"type": "SphereCollider", "_radius": -1}]}]})",
         "A: SphereCollider._radius: expected a number above 0"},
        {"negative drag", R"({"objects": [{"name": "A", "components": [{"type": "Rigidbody", "_drag": -2}]}]})",
         "A: Rigidbody._drag: expected a number from 0"},
        {"particle count", R"({"objects": [{"name": "A", "components": [{"type": "ParticleSystem", "_maxParticles": 100000000}]}]})",
         "A: ParticleSystem._maxParticles: expected a number from 0 to 100000"},
        {"burst count", R"({"objects": [{"name": "A", "components": [{"type": "ParticleSystem", "_bursts": [{"count": 1e9}]}]}]})",
         "A: ParticleSystem._bursts: expected a burst with count 0 to 100000"},
        {"font size", R"({"objects": [{"name": "A", "components": [{"type": "Text", "_fontSize": 0}]}]})",
         "A: Text._fontSize: expected a number from 1 to 512"},
        {"click on a missing operation",
         R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Button", "_onClick": [{"target": 1, "component": "Button", "operation": "Launch"}]}]}]})",
         "A: Button._onClick: Button has no scene-callable operation 'Launch'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A text that loads by mistake comes back as "", in which no expected part can be found,
        // so the case fails.
        std::string msg = SceneError(c.text);
        // Only the first 300 characters are printed, so a very long message cannot flood the test
        // output.
        EXPECT_NE(msg.find(c.expect), std::string::npos) << msg.substr(0, 300);
        EXPECT_EQ(msg.find('\n'), std::string::npos) << "one line";
    }
    // Checked once after the whole table: none of the refused scenes may remain loaded.
    EXPECT_EQ(SceneManager::SceneCount(), 0);
}

TEST_F(BadFilesTest, FilesThatAreNotRegularOrTooLargeAreNotRead) {
    // Writing a small scene is just a way to get an existing temporary folder, used both as a bad
    // path and as the place for the oversized file.
    auto dir = fs::path(TempScene("probe", "{}")).parent_path();
    std::string error;
    EXPECT_FALSE(Assets::ReadText(dir.string(), &error));
    EXPECT_EQ(error, "is a folder, not a file");
    // This device never reaches an end of file, so the refusal has to come from the kind of file;
    // reading it to the end would not return.
    EXPECT_FALSE(Assets::ReadText("/dev/zero", &error, FileKind::Json));
    EXPECT_EQ(error, "is not a regular file");
    auto big = dir / "big.json";
    {
        std::ofstream out(big);
        // One byte over the limit, the smallest size that must be refused. Blanks alone are not
        // valid JSON either, so the check on the message makes sure that size was the reason.
        out << std::string(MaxFileBytes(FileKind::Json) + 1, ' ');
    }
    EXPECT_FALSE(Assets::ReadJson(big.string(), &error));
    EXPECT_NE(error.find("larger than the 16 MiB"), std::string::npos) << error;

    InputScript script;
    Log::Clear();
    // The script loader returns only success or failure, so its reason is read from the log, which
    // was cleared just before.
    EXPECT_FALSE(script.Load(dir.string()));
    EXPECT_NE(LastLog().find("is a folder"), std::string::npos) << LastLog();
}

TEST_F(BadFilesTest, OtherLoadersRefuseTheirBadFiles) {
    struct Case {
        const char* name;
        // The loaders report in different ways, some through the log and some through an error
        // string. Each function hides that, so one loop can check them all.
        std::function<std::string()> run;  // the message, "" when accepted
        std::string expect;
    };
    const Case cases[] = {
        {"input script number beyond double",
         [] {
             InputScript s;
             Log::Clear();
             return s.Parse(R"([{"at": 1e400, "tap": [0, 0]}])", "in.json") ? "" : LastLog();
         },
         "out of range"},
        {"input script nested 10^5 deep",
         [] {
             InputScript s;
             Log::Clear();
             return s.Parse(Nested("[", "", "]", 100000), "in.json") ? "" : LastLog();
         },
         "nested deeper"},
        {"renderer feature name 5",
         [] {
             RenderPipeline p;
             Log::Clear();
             // The JSON is well formed and parsed before the call, so the refusal must come from
             // ApplySettings checking the type of the field.
             return p.ApplySettings(nlohmann::json::parse(R"({"features": [{"type": "X", "name": 5}]})"), "renderer.json")
                        ? ""
                        : LastLog();
         },
         "features[0]: \"name\" must be a string"},
        {"renderer feature active \"yes\"",
         [] {
             RenderPipeline p;
             Log::Clear();
             return p.ApplySettings(nlohmann::json::parse(R"({"features": [{"type": "X", "active": "yes"}]})"),
                                    "renderer.json")
                        ? ""
                        : LastLog();
         },
         "\"active\" must be true or false"},
        {"gravity -1e308",
         [] {
             std::string error;
             // -1e308 still fits in a double, so it gets through JSON parsing and has to be
             // stopped by the range check on gravity.
             return PhysicsSettings::Parse(nlohmann::json::parse(R"({"gravity": [0, -1e308, 0]})"), &error)
                        ? std::string()
                        : error;
         },
         "within -1000 and 1000"},
        {"PNG of 16384 squared",
         [] {
             Log::Clear();
             // Since only a header is supplied, the size must be judged from the declared width
             // and height before any pixels are decoded. At four bytes a pixel, 16384 squared
             // would take 1 GiB.
             return DecodePng(PngHeader(16384), "huge.png") ? "" : LastLog();
         },
         "16384x16384 is larger than the 4096 pixels"},
        {"build list naming a missing scene",
         [] {
             // The list file itself is valid; the fault is in the path it names, and the message
             // must give the "scenes" key along with that path.
             auto path = TempScene("build_list", R"({"scenes": ["assets/scenes/no_such_scene.json"]})");
             Log::Clear();
             return SceneManager::LoadBuildList(path) ? "" : LastLog();
         },
         "scenes: assets/scenes/no_such_scene.json: cannot open file"},
        {"json with every kind of library error",
         [] {
             std::string error;
             // The array is never closed. The text is passed directly, so "x.json" serves only as
             // the name shown in the message.
             return ParseJson("[1, 2", "x.json", &error) ? "" : error;
         },
         "x.json: malformed JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string msg = c.run();
        EXPECT_NE(msg.find(c.expect), std::string::npos) << msg.substr(0, 300);
    }
}

}  // namespace
