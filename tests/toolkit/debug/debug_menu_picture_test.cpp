// The opened debug menu as a player sees it: the example run offscreen with
// scripted presses, its last frame read back and checked against the layout.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/ui/sprite.h"
#include "toolkit/debug/debug_switches.h"

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    // (x, y) in screen pixels, y up.
    const unsigned char* At(int x, int y) const { return &rgba[4 * ((height - 1 - y) * width + x)]; }
};

// Screen rectangles [x0, y0, x1, y1] of the active objects of the dump, by name.
std::map<std::string, std::vector<float>> ShownRects(const nlohmann::json& dump) {
    std::map<std::string, std::vector<float>> rects;
    for (auto& scene : dump["scenes"])
        for (auto& o : scene["objects"]) {
            if (!o["active_in_hierarchy"].get<bool>()) continue;
            for (auto& c : o["components"])
                if (c["type"] == "RectTransform" && c["state"].contains("screenRect"))
                    rects[o["name"]] = c["state"]["screenRect"].get<std::vector<float>>();
        }
    return rects;
}

TEST(DebugMenuPicture, TheOpenedMenuShowsItsColumnsWithTheSelectedEntriesMarked) {
    if (!Orvane::kDebugMenuEnabled) GTEST_SKIP() << "the debug menu is switched off in this build";
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("debug_menu_picture_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string script = (dir / "presses.json").string(), png = (dir / "menu.png").string(),
                      dumpPath = (dir / "dump.json").string();
    std::ofstream(script) << R"([{"at": 0.1, "press": "OpenDebugMenu"}, {"at": 0.3, "press": "/Time"},
                                 {"at": 0.5, "press": "/Time/Set scale"}])";
    // Leak checks stay in this process: the offscreen GL driver keeps a few blocks until exit.
    const std::string command = std::string("cd '") + QUELLIX_SOURCE_DIR +
                                "' && ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + QUELLIX_BINARY +
                                "' run examples/toolkit/debug_menu.json --offscreen --frames 50 --input '" + script +
                                "' --screenshot 49:'" + png + "' --dump '" + dumpPath + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    if (!std::filesystem::exists(png)) GTEST_SKIP() << "no offscreen OpenGL ES 3 context on this machine";

    std::ifstream file(png, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto texture = platform::DecodePng(bytes, png);
    ASSERT_TRUE(texture);
    Picture picture{texture->width, texture->height, texture->rgba};
    ASSERT_EQ(picture.width, 540);
    nlohmann::json dump;
    std::ifstream(dumpPath) >> dump;
    auto rects = ShownRects(dump);

    // Three columns side by side, on screen.
    for (const char* name : {"DebugMenuColumn0", "DebugMenuColumn1", "DebugMenuColumn2"}) {
        ASSERT_TRUE(rects.count(name)) << name;
        EXPECT_GE(rects[name][0], 0);
        EXPECT_LE(rects[name][2], picture.width);
    }
    EXPECT_FALSE(rects.count("DebugMenuColumn3"));
    EXPECT_LT(rects["DebugMenuColumn0"][2], rects["DebugMenuColumn1"][0]);
    EXPECT_LT(rects["DebugMenuColumn1"][2], rects["DebugMenuColumn2"][0]);
    // The opened entries' backgrounds are red, the others keep the button's blue-grey.
    auto background = [&](const std::string& name) {
        EXPECT_TRUE(rects.count(name)) << name;
        auto& r = rects[name];
        return picture.At(static_cast<int>(r[0]) + 6, static_cast<int>((r[1] + r[3]) / 2));
    };
    for (const char* marked : {"/Time", "/Time/Set scale"}) {
        const unsigned char* p = background(marked);
        EXPECT_GT(p[0], 40) << marked;
        EXPECT_GT(p[0], 2 * p[1]) << marked;
        EXPECT_GT(p[0], 2 * p[2]) << marked;
    }
    for (const char* plain : {"/Game", "/Stats", "/Time/Set fast scale", "/Time/Set scale=x2"}) {
        const unsigned char* p = background(plain);
        EXPECT_GT(p[2], p[0]) << plain;
    }
    // Offered values are written in yellow: some pixel in the "x2" view is.
    auto& x2 = rects["/Time/Set scale=x2"];
    bool yellow = false;
    for (int x = static_cast<int>(x2[0]); x < static_cast<int>(x2[2]) && !yellow; ++x)
        for (int y = static_cast<int>(x2[1]); y < static_cast<int>(x2[3]) && !yellow; ++y) {
            const unsigned char* p = picture.At(x, y);
            yellow = p[0] > 200 && p[1] > 200 && p[2] < 90;
        }
    EXPECT_TRUE(yellow);
    std::filesystem::remove_all(dir);
}

}  // namespace
