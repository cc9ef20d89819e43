// Draw calls of the real game against their goals, and what the renderer costs
// per frame.
//   BM_GameDrawCalls  plays a win (level 1, Next, level 2), a loss, the
//     settings pages and levels 4 to 10 (bombs, glass, vortexes, banner) offscreen with the game's own program (App::Main in a
//     forked child, --stats and --events), splits the frames into level frames
//     (a level's start until a button leaves it, end screens and settings
//     included) and the others (boot, loads, covers), and prints the most draw
//     calls of each against the goals: 12 per level frame, 20 otherwise.
//     QUELLIX_BASELINE=path/to/another/quellix measures that program too, in the
//     same run, with the same scripts (before/after tables).
//   BM_RendererFrame  one level-like frame (lit blocks in five materials with
//     patterns, glass, a ball, a pedestal, the background, 70 interface quads
//     from five images) through RenderCameras and FlushSprites: CPU time and
//     allocations per frame (goal: none).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/game_registry.h"
#include "platform/app/app.h"
#include "platform/core/alloc_counter.h"
#include "platform/core/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/data_directory.h"
#include "platform/storage/database.h"
#include "platform/storage/key_value_store.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Both goals are only printed beside the results; a count above them does not fail the benchmark.
constexpr int kLevelGoal = 12;
constexpr int kTransitionGoal = 20;

// One scripted run of the game: the script is JSON saved to a file for --input, and frames is
// passed on as --frames.
struct Play {
    const char* name;
    const char* script;
    int frames;
    // Counted from zero, so 3 belongs to the "level-4" play. A negative value writes no save at
    // all.
    int startLevel = -1;  // the saved level to start at, else the first
};

constexpr Play kPlays[] = {
    {"win", R"([{"at": 4.0, "tap": [0.5, 0.478]}, {"at": 10.0, "press": "Next Button"},
                {"at": 14.5, "tap": [0.5, 0.4792]}])", 1100},
    {"loss", R"([{"at": 4.0, "tap": [0.5, 0.27]}])", 700},
    {"settings", R"([{"at": 4.0, "press": "Settings Button"}, {"at": 5.0, "press": "Reset Button"},
                     {"at": 6.0, "press": "Reset No Button"}, {"at": 7.0, "press": "How To Play Button"}])", 500},
    {"level-4", R"([{"at": 4.0, "tap": [0.5, 0.45]}])", 520, 3},
    {"level-6", R"([{"at": 4.0, "tap": [0.5, 0.45]}])", 520, 5},
    {"level-9", R"([{"at": 4.0, "tap": [0.5, 0.45]}])", 520, 8},
    {"level-10", R"([{"at": 4.0, "tap": [0.5, 0.45]}])", 520, 9},
};

// Highest draw calls per kind of frame, with the frame that first reached each. A frame of -1
// means no frame of that kind drew anything.
struct DrawCallPeaks {
    int level = 0, transition = 0;
    int levelFrame = -1, transitionFrame = -1;
    bool ok = false;
};

// Runs one play: the game in a child process (this program's own code, or
// `binary` when given) writing its stats and events under `dir`.
bool RunPlay(const Play& play, const std::string& binary, const fs::path& dir) {
    fs::create_directories(dir / "data");
    // The save must be in place before the game starts. The database and store go out of scope at
    // the end of this block, ahead of the fork, so the child does not inherit them.
    if (play.startLevel >= 0) {
        auto db = Database::Open(DatabaseFile((dir / "data").string()));
        if (!db) return false;
        KeyValueStore store(*db);
        store.SetInt("LEVEL", play.startLevel);
        store.SetInt("MAX_LEVEL", play.startLevel);
        // Without the save the play would run at the wrong level and its numbers would mislead, so
        // a failed write ends the play.
        if (!store.SaveNow()) return false;
    }
    const fs::path script = dir / "input.json";
    // The temporary stream is flushed and closed at the end of this statement, so the child finds
    // the whole script.
    std::ofstream(script) << play.script;
    const std::string frames = std::to_string(play.frames);
    // These strings are named because argv keeps bare pointers into them; they must live until the
    // child has used argv.
    const std::string stats = (dir / "stats.csv").string(), data = (dir / "data").string();
    const std::string input = script.string();
    std::vector<const char*> argv = {"quellix", "play", "--offscreen", "--skip-start", "--frames", frames.c_str(),
                                     "--input", input.c_str(), "--stats", stats.c_str(), "--data-dir",
                                     data.c_str(), "--events"};
    // The game runs in a child so that its global state, redirected output and exit stay out of
    // the benchmark process.
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        // Standard output becomes the event list that Peaks parses, and standard error becomes the
        // log named in the failure message.
        const int out = open((dir / "events.jsonl").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open((dir / "log.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // This comes before execv, so a relative baseline path is resolved against the source tree
        // and not the directory the benchmark was started in.
        if (chdir(QUELLIX_SOURCE_DIR) != 0) _exit(2);
        if (!binary.empty()) {
            // Only execv needs the terminating null; App::Main gets a count, which the null would
            // make one too large.
            argv.push_back(nullptr);
            execv(binary.c_str(), const_cast<char* const*>(argv.data()));
            // Reached only when execv fails. The code 3 tells this apart from the failed chdir
            // above, which exits with 2.
            _exit(3);
        }
        // _exit skips the exit handlers and stdio buffers copied from the parent. A plain exit
        // could write the parent's pending report lines into events.jsonl.
        _exit(App::Main(static_cast<int>(argv.size()), argv.data(), RegisterGame));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // The exit code has meaning only after a normal exit, so a child killed by a signal also
    // counts as a failed play.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Level frames run from a level's start to the click that leaves it.
DrawCallPeaks Peaks(const fs::path& dir) {
    // Two passes: the events become a list of switches between level and other frames, then each
    // stats row is charged to the state in force at its frame. Both files must be in ascending
    // frame order.
    DrawCallPeaks peaks;
    std::vector<std::pair<long long, bool>> marks;  // frame, entering a level
    std::ifstream events(dir / "events.jsonl");
    for (std::string line; std::getline(events, line);) {
        // With exceptions off, a line that is not JSON gives a discarded value, which the object
        // check then skips.
        const auto e = nlohmann::json::parse(line, nullptr, false);
        if (!e.is_object()) continue;
        const std::string kind = e.value("kind", "");
        const std::string object = e.value("object", "");
        // Matching the end of the name also accepts a longer name or path before the button's own.
        // Clicks on other buttons, such as "Settings Button", leave the level state unchanged.
        const bool leaves = kind == "ui_click" && (object.ends_with("Next Button") || object.ends_with("Retry Button") ||
                                                   object.ends_with("Try Again Button") ||
                                                   object.ends_with("Restart Button"));
        if (kind == "level_start" || leaves) marks.push_back({e.value("frame", 0LL), kind == "level_start"});
    }
    std::ifstream csv(dir / "stats.csv");
    std::string line;
    std::getline(csv, line);  // header
    // Index of the first mark not yet applied; it only moves forward. With marks (100, true) and
    // (600, false), frames 100 to 599 are level frames and frame 600 is already a transition.
    size_t next = 0;
    // Frames before the first level start, such as boot, count as transitions.
    bool inLevel = false;
    while (std::getline(csv, line)) {
        std::stringstream row(line);
        std::string field;
        std::vector<std::string> f;
        while (std::getline(row, field, ',')) f.push_back(field);
        // Column 0 is the frame and column 3 its draw calls, so a row with fewer than four fields
        // cannot be used.
        if (f.size() < 4) continue;
        const long long frame = std::stoll(f[0]);
        const int calls = std::stoi(f[3]);
        while (next < marks.size() && marks[next].first <= frame) inLevel = marks[next++].second;
        // The two references pick the pair to update, so one comparison serves both kinds of
        // frame.
        int& peak = inLevel ? peaks.level : peaks.transition;
        int& at = inLevel ? peaks.levelFrame : peaks.transitionFrame;
        // The strict comparison keeps the earliest frame when several tie for the peak.
        if (calls > peak) {
            peak = calls;
            at = static_cast<int>(frame);
        }
        peaks.ok = true;
    }
    return peaks;
}

void Report(const char* who, const char* play, const DrawCallPeaks& p) {
    std::printf("%-9s %-9s level frames: max %2d draw calls (frame %4d, goal <= %d)   "
                "loads and transitions: max %2d (frame %4d, goal <= %d)\n",
                who, play, p.level, p.levelFrame, kLevelGoal, p.transition, p.transitionFrame, kTransitionGoal);
}

void BM_GameDrawCalls(benchmark::State& state) {
    const char* baseline = std::getenv("QUELLIX_BASELINE");
    // The process id keeps benchmarks running at the same time out of each other's directories.
    const fs::path root = fs::temp_directory_path() / ("quellix-bench-draw-calls-" + std::to_string(getpid()));
    DrawCallPeaks engine, base;
    for (auto _ : state) {
        for (const Play& play : kPlays) {
            // Paired: the baseline plays the same script next to this build.
            for (int side = 0; side < (baseline ? 2 : 1); ++side) {
                const bool isBase = side == 1;
                const fs::path dir = root / (std::string(isBase ? "baseline-" : "engine-") + play.name);
                // A save left by an earlier run would change where the game starts, so each play
                // begins with an empty directory.
                fs::remove_all(dir);
                // An empty binary makes RunPlay use this program's own code.
                if (!RunPlay(play, isBase ? baseline : "", dir)) {
                    state.SkipWithError(("the game did not finish the " + std::string(play.name) + " play; see " +
                                         (dir / "log.txt").string()).c_str());
                    // Returning here skips the clean-up below, so the log named in the message
                    // stays on disk.
                    return;
                }
                const DrawCallPeaks p = Peaks(dir);
                Report(isBase ? "baseline" : "engine", play.name, p);
                DrawCallPeaks& total = isBase ? base : engine;
                // Only the peaks are merged. Frame numbers belong to a single play and appear in
                // its own report line.
                total.level = std::max(total.level, p.level);
                total.transition = std::max(total.transition, p.transition);
            }
        }
    }
    fs::remove_all(root);
    state.counters["max_level_draw_calls"] = engine.level;
    state.counters["max_transition_draw_calls"] = engine.transition;
    if (baseline) {
        state.counters["baseline_level"] = base.level;
        state.counters["baseline_transition"] = base.transition;
    }
    std::printf("engine: at most %d draw calls per level frame (goal <= %d: %s), %d in loads and transitions "
                "(goal <= %d: %s)\n",
                engine.level, kLevelGoal, engine.level <= kLevelGoal ? "met" : "NOT met", engine.transition,
                kTransitionGoal, engine.transition <= kTransitionGoal ? "met" : "NOT met");
}
// One iteration already runs all seven plays, or fourteen with a baseline. It is registered ahead
// of BM_RendererFrame, so in the default order the forks happen before this process sets up a
// renderer.
BENCHMARK(BM_GameDrawCalls)->Iterations(1)->Unit(benchmark::kMillisecond);

// --- The renderer on its own ----------------------------------------------------------

bool BuildLevelLikeScene() {
    const auto path = fs::temp_directory_path() / "quellix-bench-renderer-frame.json";
    std::ofstream(path) << R"({"objects": [
        {"id": 1, "name": "Camera", "transform": {"position": [0, 6, -12], "rotation": [20, 0, 0]},
         "components": [{"type": "Camera", "_isMain": true}]},
        {"id": 2, "name": "Sun", "transform": {"rotation": [50, 30, 0]}, "components": [{"type": "DirectionalLight"}]},
        {"id": 3, "name": "Pedestal", "transform": {"scale": [4, 0.5, 4]},
         "components": [{"type": "MeshRenderer", "_mesh": "Cylinder", "_material": {"shader": "Lit"}}]},
        {"id": 4, "name": "Ball", "transform": {"position": [0, 1, -4]},
         "components": [{"type": "MeshRenderer", "_mesh": "Sphere", "_material": {"shader": "Lit"}}]}]})";
    if (!SceneManager::LoadSceneNow(path.string())) return false;
    std::vector<std::shared_ptr<Material>> materials;
    // Colours run from (0.2, 0.5, 0.9) to (0.8, 0.5, 0.3). The pattern wraps after four, so the
    // fifth material shares pattern 0 with the first but not its colour.
    for (int m = 0; m < 5; ++m) {
        auto material = std::make_shared<Material>("Lit");
        material->SetColor("_Color", {0.2f + 0.15f * m, 0.5f, 0.9f - 0.15f * m, 1.0f});
        material->SetFloat("_Pattern", float(m % 4));
        materials.push_back(material);
    }
    auto glass = std::make_shared<Material>("LitTransparent");
    glass->SetColor("_Color", {0.7f, 0.9f, 1.0f, 0.4f});
    // Rows of five, stacked upward by the integer division: block 7 sits at x 0, y 1.75. Blocks 0
    // to 11 share the five materials by column, and 12 and 13 are glass.
    for (int i = 0; i < 14; ++i) {
        GameObject* block = GameObject::Create("Block");
        block->GetTransform().SetPosition({(i % 5) - 2.0f, 0.75f + (i / 5), 0.0f});
        block->GetTransform().SetLocalScale(glm::vec3(0.9f));
        auto* renderer = block->AddComponent<MeshRenderer>();
        renderer->SetMesh("Cube");
        renderer->SetSharedMaterial(i < 12 ? materials[i % 5] : glass);
    }
    return true;
}

void BM_RendererFrame(benchmark::State& state) {
    Log::SetQuiet(true);
    Assets::SetRoot(QUELLIX_SOURCE_DIR);
    RegisterGame();
    std::string error;
    // The scene is built only once Init has succeeded, since the second test is skipped after a
    // failure.
    if (!RenderSystem::Init({.width = 540, .height = 960, .offscreen = true}, error) || !BuildLevelLikeScene()) {
        state.SkipWithError(("no offscreen renderer: " + error).c_str());
        return;
    }
    SpriteBatch& sprites = RenderSystem::Sprites();
    std::vector<TextureHandle> images;
    for (int side : {64, 64, 128, 256, 512}) {
        // Four bytes per pixel, so the largest image takes 512 * 512 * 4 = 1,048,576 bytes.
        std::vector<uint8_t> pixels(size_t(side) * side * 4, 200);
        images.push_back(sprites.CreateTexture(side, side, pixels.data()));
    }
    // The warm-up and the timed loop share this lambda, so both do exactly the same work.
    auto frame = [&] {
        RenderSystem::RenderCameras();
        // Ten columns by seven rows, with every seventh quad plain white. Quad 23 lands at (150,
        // 120) with image 3, the 256-pixel one. Neighbouring quads never use the same image, so
        // the batch meets a texture change at each step.
        for (int q = 0; q < 70; ++q)
            sprites.Draw(q % 7 == 0 ? sprites.White() : images[q % images.size()],
                         {float(q % 10) * 50, float(q / 10) * 60, 40, 40});
        RenderSystem::FlushSprites();
        RenderSystem::Present();
    };
    // Untimed frames absorb first-use work and buffer growth, so the count below covers steady
    // frames only.
    for (int warm = 0; warm < 5; ++warm) frame();
    const uint64_t allocationsBefore = AllocCounter::Count();
    int64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    // The lower bound of 1 avoids dividing by zero when no frame ran.
    const double allocations = double(AllocCounter::Count() - allocationsBefore) / double(std::max<int64_t>(frames, 1));
    // Read before Shutdown. It describes only the last frame, which stands for the rest because
    // every frame draws the same things.
    const RenderStats stats = RenderSystem::LastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["allocations_per_frame"] = allocations;
    std::printf("renderer frame (level-like scene, 70 interface quads): %d draw calls, %.2f allocations per frame "
                "(goal 0)%s\n",
                stats.drawCalls, allocations, AllocCounter::Enabled() ? "" : " [not counted in this build]");
    // The framework may call this function several times while it settles on an iteration count,
    // so everything set up above is undone here. Textures go first, while the sprite batch that
    // made them still exists.
    for (TextureHandle image : images) sprites.DestroyTexture(image);
    SceneManager::Reset();
    RenderSystem::Shutdown();
}
BENCHMARK(BM_RendererFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
