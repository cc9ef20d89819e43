/*
 * Records a run's input and frame deltas to a JSON file, or replays such a file and checks that
 * the run ends in the same state. Prepare resets the shared state g, picks the mode from the
 * options and, for a replay, loads the file. Start comes next, once the store is available, and
 * either attaches the input observer or restores the store and installs the feeding hook.
 * FrameDelta then stores or replaces the delta on each call, and Finish hashes the end state and
 * writes or compares it.
 */
#include "platform/replay/session_recording.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/app/frame_hooks.h"
#include "platform/core/assets.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/scene/scene_dump.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/services_system.h"
#include "platform/storage/key_value_store.h"
#include "platform/time/time.h"

namespace platform {
namespace {

constexpr const char* kFormat = "quellix-session";
constexpr int kHookOrder = InputSystem::kHookOrder + 1;  // after the input frame starts, before the interface

enum class Mode { Off, Record, Replay };

// One input and the Time::FrameCount() value at which it was observed; replay releases it by that
// number.
struct Recorded {
    int64_t frame = 0;
    Input::Fed fed;
};

struct State {
    Mode mode = Mode::Off;
    std::string path;
    nlohmann::json header;             // build, settings, store, clock
    std::vector<Recorded> inputs;
    std::vector<double> deltas;
    // Replay cursors; they only move forward, so both lists are consumed in file order.
    size_t nextInput = 0, nextDelta = 0;
    std::string recordedHash;
    // The clock callback captures nothing and reads this from g, so it must be set before the
    // callback runs.
    int64_t clockStartMs = 0;
};
State g;

// Passing an earlier result as h continues that hash, so hashing "a" and then "b" equals hashing
// "ab". Bytes are read as unsigned so that values from 0x80 up are not sign-extended before the
// xor. Overflow wraps modulo 2^64.
uint64_t Fnv1a(const std::string& text, uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

std::string Hex(uint64_t v) {
    // Sixteen digits plus the terminating zero. Padding keeps the length fixed: 255 becomes
    // 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// The version and the content of every scene of the build list and its settings.
nlohmann::json BuildIdentity() {
    uint64_t h = Fnv1a(QUELLIX_VERSION);
    std::vector<std::string> files = {"assets/build.json", "assets/settings/game.json", "assets/settings/physics.json",
                                      "assets/settings/ads.json"};
    // The list has to be loaded before BuildList() is read below, or its scenes would be left out
    // of the hash.
    SceneManager::LoadBuildList();
    for (const std::string& scene : SceneManager::BuildList()) files.push_back(scene);
    // The path is hashed along with the text, so a renamed file changes the result, as does a
    // different order. A file that cannot be read counts as empty instead of failing.
    for (const std::string& f : files) h = Fnv1a(f + "\n" + Assets::ReadText(f).value_or(""), h);
    return {{"version", QUELLIX_VERSION}, {"content", Hex(h)}};
}

// Writes only the fields that matter for the input's kind; FromJson gives the omitted ones their
// defaults.
nlohmann::json ToJson(const Recorded& r) {
    const Input::Fed& f = r.fed;
    nlohmann::json j = {{"frame", r.frame}, {"kind", static_cast<int>(f.kind)}};
    if (f.kind == Input::Fed::Kind::Pointer || f.kind == Input::Fed::Kind::MouseButton) j["id"] = f.id;
    if (f.kind != Input::Fed::Kind::Key && f.kind != Input::Fed::Kind::Text) j["xy"] = {f.x, f.y};
    if (f.kind != Input::Fed::Kind::MouseMove && f.kind != Input::Fed::Kind::Text) j["down"] = f.down;
    if (!f.text.empty()) j["text"] = f.text;
    return j;
}

// Returns false when the entry lacks a frame or kind or its kind is out of range. A field of the
// wrong type makes the JSON library throw instead, which Prepare catches.
bool FromJson(const nlohmann::json& j, Recorded& r) {
    if (!j.is_object() || !j.contains("frame") || !j.contains("kind")) return false;
    r.frame = j["frame"].get<int64_t>();
    const int kind = j["kind"].get<int>();
    // Text is taken as the highest kind, so a kind numbered above it would be rejected here.
    if (kind < 0 || kind > static_cast<int>(Input::Fed::Kind::Text)) return false;
    r.fed.kind = static_cast<Input::Fed::Kind>(kind);
    r.fed.id = j.value("id", 0ll);
    if (j.contains("xy")) r.fed.x = j["xy"][0].get<float>(), r.fed.y = j["xy"][1].get<float>();
    r.fed.down = j.value("down", false);
    r.fed.text = j.value("text", "");
    return true;
}

void UseVirtualWallClock(int64_t startMs) {
    g.clockStartMs = startMs;
    // Wall time becomes the start plus Time::RealTime(), cut to whole milliseconds: a start of
    // 1000 ms and 2.5 s of real time give 3500 ms.
    Time::SetWallClock([] {
        const auto ms = std::chrono::milliseconds(g.clockStartMs) +
                        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::duration<double>(Time::RealTime()));
        return std::chrono::system_clock::time_point(ms);
    });
}

}  // namespace

bool SessionRecording::Active() { return g.mode != Mode::Off; }

bool SessionRecording::Prepare(AppOptions& o, std::string& error) {
    g = State{};
    // Recording wins when both options are given, as this branch returns before the replay option
    // is looked at.
    if (!o.record.empty()) {
        g.mode = Mode::Record;
        g.path = o.record;
        // Append mode tests that the path is writable without emptying an existing file. The old
        // content stays until Finish truncates it.
        std::ofstream probe(o.record, std::ios::app);
        if (!probe) {
            error = "--record " + o.record + ": cannot write there";
            return false;
        }
        const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::system_clock::now().time_since_epoch()).count();
        // Start adds the store's values to this object later, because they are not read at this
        // point.
        g.header = {{"dt", o.dt}, {"size", {o.width, o.height}}, {"ads", o.ads}, {"lang", o.lang},
                    {"debug", o.debug}, {"clockStartMs", now}};
        return true;
    }
    if (o.replay.empty()) return true;
    g.mode = Mode::Replay;
    g.path = o.replay;
    std::ifstream in(o.replay);
    // With exceptions turned off, malformed text parses to a discarded value, which is not an
    // object. It therefore ends in the same error branch as an unreadable file, which gives null.
    const nlohmann::json file = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    if (!file.is_object() || file.value("format", "") != kFormat) {
        error = "--replay " + o.replay + ": not a session recording (" + (in ? "no \"format\": \"quellix-session\"" : "cannot read it") + ")";
        return false;
    }
    // at() throws on a missing key and get() on a wrong type; the handler below turns either into
    // the error text and a false result.
    try {
        g.header = file.at("settings");
        for (const auto& j : file.at("inputs")) {
            Recorded r;
            if (!FromJson(j, r)) {
                error = "--replay " + o.replay + ": a malformed input entry " + j.dump();
                return false;
            }
            g.inputs.push_back(r);
        }
        g.deltas = file.at("deltas").get<std::vector<double>>();
        g.recordedHash = file.at("hash").get<std::string>();
        // Checked here because Start converts these values with get<int>() outside any try block.
        // A recording without a store counts as having an empty one.
        const nlohmann::json store = g.header.value("store", nlohmann::json::object());
        if (!store.is_object()) throw std::runtime_error("\"store\" is not an object");
        for (const auto& [key, value] : store.items())
            if (!value.is_number_integer()) throw std::runtime_error("store value \"" + key + "\" is not a whole number");
        // From here the recorded settings override the command line, except for a back end that
        // was given explicitly.
        o.dt = g.header.at("dt").get<double>();
        o.width = g.header.at("size")[0].get<int>(), o.height = g.header.at("size")[1].get<int>();
        o.ads = g.header.value("ads", "");
        o.lang = g.header.value("lang", "");
        o.debug = g.header.value("debug", false);
        if (!o.backendGiven) o.backend = BackendKind::Headless;
        // One frame per recorded delta, so the replay stops where the recording did.
        o.frames = static_cast<int64_t>(g.deltas.size());
        o.seconds = -1;
        const nlohmann::json build = file.value("build", nlohmann::json());
        // A different build only causes a warning; the hash comparison in Finish decides the
        // outcome. A file with no build entry compares as null and also warns.
        if (build != BuildIdentity())
            std::fprintf(stderr, "quellix: --replay: recorded with another build (%s); the hash may differ\n",
                         build.dump().c_str());
    } catch (const std::exception& e) {
        error = "--replay " + o.replay + ": " + e.what();
        return false;
    }
    return true;
}

void SessionRecording::Start() {
    if (g.mode == Mode::Off) return;
    UseVirtualWallClock(g.header.value("clockStartMs", int64_t{0}));
    KeyValueStore& store = ServicesSystem::Store();
    if (g.mode == Mode::Record) {
        // Taken before the first frame, so values the game writes during the run are not mistaken
        // for its starting state.
        g.header["store"] = store.Values();
        Input::SetFeedObserver([](const Input::Fed& fed) { g.inputs.push_back({Time::FrameCount(), fed}); });
        return;
    }
    // The store as it was when the recording started (replays keep it in memory).
    store.DeleteAll();
    const nlohmann::json values = g.header.value("store", nlohmann::json::object());
    for (const auto& [key, value] : values.items()) store.SetInt(key, value.get<int>());
    // Feeds every input that is due and stops at the first later one. With inputs at frames 3, 3
    // and 7, frame 3 feeds two and frame 7 the last. Comparing with <= means an input stamped
    // before the hook's first run is still delivered instead of blocking the queue.
    FrameHooks::Add(FrameStage::Input, [] {
        while (g.nextInput < g.inputs.size() && g.inputs[g.nextInput].frame <= Time::FrameCount())
            Input::Feed(g.inputs[g.nextInput++].fed);
    }, kHookOrder);
}

// Call exactly once per frame, since each call appends or consumes one delta. A replay that runs
// past its recorded deltas falls back to the back end's value.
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

std::string SessionRecording::StateHash() {
    // Object keys are dumped in sorted order, so equal states give equal text. The store's hash
    // continues from the world's, and is skipped when services never started.
    uint64_t h = Fnv1a(GameState().dump());
    if (ServicesSystem::Started()) h = Fnv1a(nlohmann::json(ServicesSystem::Store().Values()).dump(), h);
    return Hex(h);
}

int SessionRecording::Finish() {
    if (g.mode == Mode::Off) return 0;
    const std::string hash = StateHash();
    if (g.mode == Mode::Record) {
        // Detached before the list is serialized, so no further input is added to it.
        Input::SetFeedObserver(nullptr);
        nlohmann::json inputs = nlohmann::json::array();
        for (const Recorded& r : g.inputs) inputs.push_back(ToJson(r));
        const nlohmann::json file = {{"format", kFormat}, {"build", BuildIdentity()}, {"settings", g.header},
                                     {"frames", g.deltas.size()}, {"deltas", g.deltas}, {"inputs", inputs},
                                     {"hash", hash}};
        std::ofstream out(g.path, std::ios::trunc);
        out << file.dump() << "\n";
        // A stream that failed to open ignores the write and stays in its failed state, so this
        // check covers opening too.
        if (!out) {
            std::fprintf(stderr, "quellix: --record %s: cannot write the recording\n", g.path.c_str());
            return 1;
        }
        std::printf("recorded %zu frames, %zu inputs; state hash %s\n", g.deltas.size(), g.inputs.size(), hash.c_str());
        return 0;
    }
    std::printf("state hash %s\n", hash.c_str());
    // The recorded hash is compared as text, so both sides rely on Hex's fixed-width form.
    if (hash != g.recordedHash) {
        std::fprintf(stderr, "quellix: --replay: state hash %s differs from the recorded %s\n", hash.c_str(),
                     g.recordedHash.c_str());
        return 1;
    }
    return 0;
}

}  // namespace platform
