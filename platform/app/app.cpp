#include "platform/app/app.h"

#include <filesystem>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include "platform/app/frame.h"
#include "platform/app/frame_activity.h"
#include "platform/app/frame_stats.h"
#include "platform/app/quit_signals.h"
#include "platform/core/assets.h"
#include "platform/core/event_stream.h"
#include "platform/core/log.h"
#include "platform/replay/session_recording.h"
#include "platform/routine/scheduler.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_dump.h"
#include "platform/scene/scene_manager.h"
#include "platform/time/time.h"

namespace platform {
namespace {
AppOptions g_options;
Backend* g_backend = nullptr;
std::unique_ptr<Backend> g_ownedBackend;
bool g_quit = false;
FrameStats g_stats;
int64_t g_frames = -1;  // frames to run, -1: no limit
int64_t g_done = 0;
std::vector<App::StartupHook>& Hooks() {
    static std::vector<App::StartupHook> h;
    return h;
}
std::vector<App::StartupHook>& OptionsChecks() {
    static std::vector<App::StartupHook> c;
    return c;
}
std::vector<App::RunFileHandler>& RunFileHandlers() {
    static std::vector<App::RunFileHandler> h;
    return h;
}
std::map<std::string, App::CommandHandler>& Commands() {
    static std::map<std::string, App::CommandHandler> c;
    return c;
}

bool WriteDump(const std::string& path) {
    std::ofstream out(path);
    if (out) out << DumpWorld().dump(2) << "\n";
    if (out) out.close();  // a full disk shows when the last block goes out
    if (!out) {
        Log::Error("--dump: cannot write " + path);
        return false;
    }
    return true;
}
}  // namespace

void App::AddStartupHook(StartupHook hook) { Hooks().push_back(std::move(hook)); }
void App::AddOptionsCheck(StartupHook check) { OptionsChecks().push_back(std::move(check)); }

namespace {
std::vector<std::function<void()>>& BeforeFirstFrameHooks() {
    static std::vector<std::function<void()>> h;
    return h;
}

std::vector<std::function<bool()>>& FinishHooks() {
    static std::vector<std::function<bool()>> h;
    return h;
}

// The world goes while every unit is still alive, not in static destructors;
// the run is over, so the stream reports none of it.
void TearDown() {
    EventStream::EnableStdout(false);
    SceneManager::Reset();
    RoutineScheduler::Reset();
    g_backend = nullptr;
    g_ownedBackend.reset();
    FrameActivity::SetSkipping(false);
}
}  // namespace

void App::AddBeforeFirstFrameHook(std::function<void()> hook) { BeforeFirstFrameHooks().push_back(std::move(hook)); }
void App::AddFinishHook(std::function<bool()> hook) { FinishHooks().push_back(std::move(hook)); }
void App::AddRunFileHandler(RunFileHandler handler) { RunFileHandlers().push_back(std::move(handler)); }
void App::AddCommand(const std::string& name, CommandHandler handler) { Commands()[name] = std::move(handler); }
const AppOptions& App::Options() { return g_options; }
Backend* App::CurrentBackend() { return g_backend; }
void App::RequestQuit() { g_quit = true; }

int App::Main(int argc, const char* const* argv, const std::function<void()>& registerComponents) {
    if (int status = Start(argc, argv, registerComponents); status >= 0) return status;
    while (Step()) {
    }
    return Finish();
}

int App::Start(int argc, const char* const* argv, const std::function<void()>& registerComponents) {
    g_quit = false;
    g_done = 0;
    std::string message;
    switch (ParseCommandLine(argc, argv, g_options, message)) {
        case ParseResult::Exit: std::fputs(message.c_str(), stdout); return 0;
        case ParseResult::Error: std::fprintf(stderr, "quellix: %s\n", message.c_str()); return 2;
        case ParseResult::Ok: break;
    }
    const AppOptions& o = g_options;
    QuitSignals::Clear();
    QuitSignals::Install();
    Assets::FindRoot(argc > 0 ? argv[0] : nullptr);
    if (!SessionRecording::Prepare(g_options, message)) {
        std::fprintf(stderr, "quellix: %s\n", message.c_str());
        return 1;
    }
    EventStream::SetClock([] { return Time::RealTime(); }, [] { return static_cast<long long>(Time::FrameCount()); });
    EventStream::EnableStdout(o.events);
    if (registerComponents) registerComponents();
    for (auto& check : OptionsChecks()) {
        std::string error;
        if (!check(o, error)) {
            std::fprintf(stderr, "quellix: %s\n", error.c_str());
            return 2;
        }
    }
    // Two classes under one component name: refuse to start, naming both.
    if (std::string clash = ComponentRegistry::StartupErrors(); !clash.empty()) {
        std::fprintf(stderr, "quellix: %s", clash.c_str());
        return 1;
    }

    for (auto& hook : Hooks()) {
        std::string error;
        if (!hook(o, error)) {
            std::fprintf(stderr, "quellix: %s\n", error.c_str());
            return 1;
        }
    }
    if (auto it = Commands().find(o.command); it != Commands().end()) {
        QuitSignals::Uninstall();
        return it->second(o);
    }
    // Before anything is loaded: a file that cannot be written ends the run first.
    std::string error;
    if (!o.stats.empty() && !g_stats.Open(o.stats, error)) {
        std::fprintf(stderr, "quellix: %s\n", error.c_str());
        return 1;
    }

    g_ownedBackend = Backends::Create(o.backend);
    Backend* backend = g_ownedBackend.get();
    // A start that fails tears down what it built (scenes included), as a run that ends does.
    struct DropOnFailure {
        bool started = false;
        ~DropOnFailure() {
            if (started) return;
            g_stats.Close();
            TearDown();
            QuitSignals::Uninstall();
        }
    } drop;
    if (!backend) {
        std::fprintf(stderr, "quellix: this build has no %s back end\n",
                     o.backend == BackendKind::Window ? "window" : "offscreen");
        return 1;
    }
    if (!backend->Init(o, error)) {
        std::fprintf(stderr, "quellix: %s\n", error.c_str());
        return 1;
    }
    g_backend = backend;
    FrameActivity::Reset();
    FrameActivity::SetSkipping(backend->KeepsLastPicture());
    SessionRecording::Start();

    const bool buildListOk = SceneManager::LoadBuildList();
    if (o.command == "run") {
        // Prefabs beside a scene given by hand may be read, as may the asset folder.
        Assets::AllowFolder(std::filesystem::path(o.scene).parent_path().string());
        RunFile started = RunFile::NotMine;
        for (auto& handler : RunFileHandlers()) {
            std::string runError;
            started = handler(o.scene, runError);
            if (started == RunFile::Failed) {
                std::fprintf(stderr, "quellix: %s\n", runError.c_str());
                return 1;
            }
            if (started == RunFile::Started) break;
        }
        if (started == RunFile::NotMine && !SceneManager::LoadSceneNow(o.scene)) return 1;
    } else {  // play: the boot scene
        if (!buildListOk) {
            std::fprintf(stderr, "quellix: the build list (assets/build.json) cannot be used; see the error above\n");
            return 1;
        }
        if (SceneManager::BuildList().empty()) {
            std::fprintf(stderr, "quellix: the build list (assets/build.json) names no scenes\n");
            return 1;
        }
        if (o.backend == BackendKind::Headless && o.frames < 0 && o.seconds < 0)
            Log::Info("Running headless: no window; pass --frames or --seconds to end the run");
        if (!SceneManager::LoadSceneNow(SceneManager::BuildList()[0], 0)) return 1;
    }

    g_frames = o.frames >= 0 ? o.frames : (o.command == "run" && o.seconds < 0 ? 1 : -1);
    // A run asked for a picture of frame N lasts at least until frame N.
    if (o.frames < 0 && o.seconds < 0 && g_frames >= 0)
        for (auto& [frame, path] : o.screenshots) g_frames = std::max(g_frames, frame);
    for (auto& hook : BeforeFirstFrameHooks()) hook();
    drop.started = true;
    return -1;
}

bool App::Step() {
    const AppOptions& o = g_options;
    Backend* backend = g_backend;
    if (g_quit || !backend || QuitSignals::Received()) return false;
    if (g_frames >= 0 && g_done >= g_frames) return false;
    // The run's own clock, as input scripts use: game time stops while the game is paused (a video
    // ad with no --ads answer, the pause menu), and a run counted in it would never end.
    if (o.seconds >= 0 && Time::RealTime() >= o.seconds - 1e-9) return false;
    if (!o.stats.empty()) g_stats.BeginFrame();
    if (!backend->PollEvents()) return false;
    RunFrame(SessionRecording::FrameDelta(backend->FrameDelta()));
    if (FrameActivity::Drawn()) backend->Present();
    else backend->PresentUnchanged();
    if (!o.stats.empty()) g_stats.EndFrame(g_done);
    ++g_done;
    return true;
}

int App::Finish() {
    const AppOptions& o = g_options;
    int status = 0;
    if (!o.stats.empty()) {
        std::string error;
        if (!g_stats.Close(&error)) {
            std::fprintf(stderr, "quellix: %s\n", error.c_str());
            status = 1;
        }
        std::fprintf(stderr, "%s\n", g_stats.Summary().c_str());
    }
    if (!o.dump.empty() && !WriteDump(o.dump)) status = 1;
    if (SessionRecording::Finish() != 0) status = 1;
    for (auto& hook : FinishHooks())
        if (!hook()) status = 1;
    if (std::fflush(stdout) != 0) status = 1;
    TearDown();
    if (int signal = QuitSignals::Received(); signal != 0 && status == 0) status = 128 + signal;
    QuitSignals::Uninstall();  // the run is over; a program that goes on gets the default back
    return status;
}

}  // namespace platform
