/*
 * Records a run's inputs and frame deltas, or plays them back, and compares the two runs by a hash
 * of their final state. Prepare picks the mode and fills the one global state, Start attaches the
 * observers or the replay hook, FrameDelta is asked for each frame's delta, and Finish writes the
 * file or checks the hash. They have to be called in that order. With neither option given, the
 * mode stays Off and they change nothing.
 */
#include "platform/replay/session_recording.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/app/app_focus.h"
#include "platform/app/frame_hooks.h"
#include "platform/core/assets.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/replay/recording_file.h"
#include "platform/scene/scene_dump.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/services_system.h"
#include "platform/storage/key_value_store.h"
#include "platform/time/time.h"

namespace platform {
namespace {

constexpr int kHookOrder = InputSystem::kHookOrder + 1;  // after the input frame starts, before the interface

enum class Mode { Off, Record, Replay };

struct State {
    Mode mode = Mode::Off;
    std::string path;
    nlohmann::json header;             // build, settings, store, clock
    std::vector<RecordedEvent> inputs;
    std::vector<double> deltas;
    // Positions of the next entry to play back. They only move forward and stay 0 while recording.
    size_t nextInput = 0, nextDelta = 0;
    std::string recordedHash;
    int64_t clockStartMs = 0;
};
// Global because the clock, observer and hook lambdas capture nothing and find their data here.
State g;

// Passing an earlier result as h continues that hash, so several texts chain into one value and
// their order counts. The multiplication wraps at 64 bits, as unsigned arithmetic allows.
uint64_t Fnv1a(const std::string& text, uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

// 16 digits and the closing zero need 17 bytes. The padding matters, since ReadRecording refuses
// other lengths: 255 becomes 00000000000000ff.
std::string Hex(uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// The version and the content of every scene of the build list and its settings.
nlohmann::json BuildIdentity() {
    uint64_t h = Fnv1a(QUELLIX_VERSION);
    std::vector<std::string> files = {"assets/build.json", "assets/settings/game.json", "assets/settings/physics.json",
                                      "assets/settings/ads.json"};
    SceneManager::LoadBuildList();
    for (const std::string& scene : SceneManager::BuildList()) files.push_back(scene);
    // The name goes in with the content, so a renamed scene changes the identity. A file that
    // cannot be read counts as empty text instead of stopping the run.
    for (const std::string& f : files) h = Fnv1a(f + "\n" + Assets::ReadText(f).value_or(""), h);
    return {{"version", QUELLIX_VERSION}, {"content", Hex(h)}};
}

// The clock is the start plus the run's own RealTime, cut to whole milliseconds: a start of 1000
// and 2.5 seconds give 3500. Recording uses it too, so both runs work out the time in the same
// way.
void UseVirtualWallClock(int64_t startMs) {
    g.clockStartMs = startMs;
    Time::SetWallClock([] {
        const auto ms = std::chrono::milliseconds(g.clockStartMs) +
                        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::duration<double>(Time::RealTime()));
        return std::chrono::system_clock::time_point(ms);
    });
}

}  // namespace

bool SessionRecording::Active() { return g.mode != Mode::Off; }

// Clears whatever an earlier run left in the state. If both options are given, record wins and
// replay is not looked at.
bool SessionRecording::Prepare(AppOptions& o, std::string& error) {
    g = State{};
    if (!o.record.empty()) {
        g.mode = Mode::Record;
        g.path = o.record;
        // Opening for append creates a missing file but keeps the content of an existing one. A
        // bad path thus fails before the game is played, and the old recording stays until Finish
        // replaces it.
        std::ofstream probe(o.record, std::ios::app);
        if (!probe) {
            error = "--record " + o.record + ": cannot write there (" + std::strerror(errno) + ")";
            return false;
        }
        const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::system_clock::now().time_since_epoch()).count();
        // These are the keys ReadSettings checks, so a name changed here has to change there and
        // in the replay branch below. Start adds the store.
        g.header = {{"dt", o.dt}, {"size", {o.width, o.height}}, {"ads", o.ads}, {"lang", o.lang},
                    {"debug", o.debug}, {"skipStart", o.skipStart}, {"clockStartMs", now}};
        return true;
    }
    if (o.replay.empty()) return true;
    g.mode = Mode::Replay;
    g.path = o.replay;
    RecordingFile file;
    if (!ReadRecording(o.replay, file, error)) return false;
    g.header = std::move(file.settings);
    g.inputs = std::move(file.inputs);
    g.deltas = std::move(file.deltas);
    g.recordedHash = std::move(file.hash);
    // Every value below was checked by ReadRecording.
    o.dt = g.header["dt"].get<double>();
    o.width = g.header["size"][0].get<int>(), o.height = g.header["size"][1].get<int>();
    o.ads = g.header.value("ads", "");
    o.lang = g.header.value("lang", "");
    o.debug = g.header.value("debug", false);
    o.skipStart = g.header.value("skipStart", false);
    // A replay runs headless unless the command line named a back end.
    if (!o.backendGiven) o.backend = BackendKind::Headless;
    // One frame for each recorded delta, so the replay is as long as the recording.
    o.frames = static_cast<int64_t>(g.deltas.size());
    o.seconds = -1;
    // Another build is only reported; whether the replay counts as a match is left to the hash in
    // Finish.
    if (file.build != BuildIdentity())
        std::fprintf(stderr, "quellix: --replay: recorded with another build (%s); the hash may differ\n",
                     file.build.dump().c_str());
    return true;
}

void SessionRecording::Start() {
    if (g.mode == Mode::Off) return;
    UseVirtualWallClock(g.header.value("clockStartMs", int64_t{0}));
    KeyValueStore& store = ServicesSystem::Store();
    if (g.mode == Mode::Record) {
        // Taken before the first frame, while the store is still as the run found it. It ends up
        // in the file as settings.store.
        g.header["store"] = store.Values();
        Input::SetFeedObserver([](const Input::Fed& fed) {
            RecordedEvent e;
            e.frame = Time::FrameCount(), e.fed = fed;
            g.inputs.push_back(std::move(e));
        });
        // Scripted "app" actions and the window's focus change what the game does, as inputs do.
        AppFocus::SetObserver([] {
            // Keeps both flags as they stand after the change, so replaying one event restores the
            // whole focus state.
            RecordedEvent e;
            e.frame = Time::FrameCount(), e.focusChange = true;
            e.focused = AppFocus::Focused(), e.background = AppFocus::InBackground();
            g.inputs.push_back(e);
        });
        return;
    }
    // The store as it was when the recording started (replays keep it in memory).
    store.DeleteAll();
    const nlohmann::json values = g.header.value("store", nlohmann::json::object());
    for (const auto& [key, value] : values.items()) store.SetInt(key, value.get<int>());
    // Events are in frame order, so the loop can stop at the first later one. With events at
    // frames 3, 3 and 5, frame 3 feeds two and leaves the third waiting.
    FrameHooks::Add(FrameStage::Input, [] {
        while (g.nextInput < g.inputs.size() && g.inputs[g.nextInput].frame <= Time::FrameCount()) {
            // The reference stays valid while feeding, because only the observers of a recording
            // add to g.inputs.
            const RecordedEvent& e = g.inputs[g.nextInput++];
            if (!e.focusChange) {
                Input::Feed(e.fed);
                continue;
            }
            AppFocus::SetFocused(e.focused);
            AppFocus::SetInBackground(e.background);
        }
    }, kHookOrder);
}

// Each call stores or uses up one delta, so a second call in the same frame would shift all later
// ones. Once the recorded deltas run out, the back end's own is used.
double SessionRecording::FrameDelta(double backendDelta) {
    if (g.mode == Mode::Record) g.deltas.push_back(backendDelta);
    if (g.mode == Mode::Replay) return g.nextDelta < g.deltas.size() ? g.deltas[g.nextDelta++] : backendDelta;
    return backendDelta;
}

// The world as the game made it. Whether a sound is still playing is left out:
// the sound device runs on the wall clock, so a loaded machine tells it differently.
static nlohmann::json GameState() {
    nlohmann::json world = DumpWorld();
    for (auto& scene : world["scenes"])
        for (auto& object : scene["objects"])
            for (auto& component : object["components"])
                if (component.value("type", "") == "AudioSource") component.erase("state");
    return world;
}

// Object keys are dumped in sorted order, so equal states give equal text. The store is chained on
// only when services have started, so both runs need to be alike in that.
std::string SessionRecording::StateHash() {
    uint64_t h = Fnv1a(GameState().dump());
    if (ServicesSystem::Started()) h = Fnv1a(nlohmann::json(ServicesSystem::Store().Values()).dump(), h);
    return Hex(h);
}

int SessionRecording::Finish() {
    if (g.mode == Mode::Off) return 0;
    const std::string hash = StateHash();
    if (g.mode == Mode::Record) {
        // Nothing may add to g.inputs from here on, as the loop below walks it.
        Input::SetFeedObserver(nullptr);
        AppFocus::SetObserver(nullptr);
        nlohmann::json inputs = nlohmann::json::array();
        for (const RecordedEvent& e : g.inputs) inputs.push_back(ToJson(e));
        // frames repeats the delta count, which ReadRecording insists on. The dump writes doubles
        // so that they read back as the same value, so a replay gets the exact deltas.
        const nlohmann::json file = {{"format", kRecordingFormat}, {"build", BuildIdentity()}, {"settings", g.header},
                                     {"frames", g.deltas.size()}, {"deltas", g.deltas}, {"inputs", inputs},
                                     {"hash", hash}};
        std::ofstream out(g.path, std::ios::trunc);
        if (out) out << file.dump() << "\n";
        if (out) out.close();  // a full disk shows when the last block goes out
        if (!out) {
            std::fprintf(stderr, "quellix: --record %s: cannot write the recording (%s)\n", g.path.c_str(),
                         std::strerror(errno));
            return 1;
        }
        std::printf("recorded %zu frames, %zu inputs; state hash %s\n", g.deltas.size(), g.inputs.size(), hash.c_str());
        return 0;
    }
    std::printf("state hash %s\n", hash.c_str());
    // Compared as text, and Hex writes lower case, so the same digits in capitals would count as
    // different.
    if (hash != g.recordedHash) {
        std::fprintf(stderr, "quellix: --replay: state hash %s differs from the recorded %s\n", hash.c_str(),
                     g.recordedHash.c_str());
        return 1;
    }
    return 0;
}

}  // namespace platform
