/*
 * Loads AudioSource components from small scenes written as JSON and checks when they play, stop,
 * wait or refuse. Results are read from captured "sound" events, the log, IsPlaying and DumpState,
 * so no test depends on hearing anything. Silent WAV files stand in for clips, and SDL's dummy
 * driver removes the need for a sound device.
 */
#include <gtest/gtest.h>

#include "tests/support/wav_fixture.h"

#include <cstdlib>
#include <fstream>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/field_visitor.h"
#include "tests/support/engine_fixture.h"

using namespace platform;

namespace {
std::string WriteWav(const std::string& name) { return test::WriteSilentWav(name); }

// Counts captured sound events, all of them when `clip` is empty. The kind is tested first, so
// "clip" is looked up only on sound events. Clips are named without folder or extension:
// io_source_hit.wav counts as "io_source_hit".
int SoundEvents(const std::string& clip = "") {
    int n = 0;
    for (const auto& e : EventStream::Captured()) n += e["kind"] == "sound" && (clip.empty() || e["clip"] == clip);
    return n;
}

class AudioSourceTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The final 0 leaves a driver already set in the environment in place.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        RegisterAudio();
        // Capture has to be on before a scene is loaded, or the event of a source that plays on
        // awake would be missed.
        EventStream::SetCapture(true);
        wav = WriteWav("io_source_hit.wav");
    }
    // `components` is pasted as raw JSON into the array, so several entries need commas between
    // them. The object's name, "Ball", is part of a log message checked below.
    Scene* Load(const std::string& components) {
        return SceneManager::LoadSceneNow(
            TempScene("io_audio", R"({"objects": [{"id": 1, "name": "Ball", "components": [)" + components + "]}]}"));
    }
    std::string wav;
};
}  // namespace

TEST_F(AudioSourceTest, SceneFieldsPlayOnAwakeAndStopWhenDeactivated) {
    ASSERT_TRUE(Load(R"({"type": "AudioSource", "_clip": ")" + wav + R"(", "_volume": 0.5, "_playOnAwake": true})"));
    auto* go = SceneManager::GetActiveScene()->RootObjects().front();
    auto* source = go->GetComponent<AudioSource>();
    ASSERT_TRUE(source);
    EXPECT_FLOAT_EQ(source->Volume(), 0.5f);
    EXPECT_EQ(SoundEvents("io_source_hit"), 1);
    EXPECT_TRUE(source->IsPlaying());

    go->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    source->Play();  // inactive: refused
    EXPECT_TRUE(Log::Contains("cannot play while it is inactive"));
    go->SetActive(true);  // plays again, as on awake
    // One event from the load and one from the reactivation; the refused Play added none.
    EXPECT_EQ(SoundEvents("io_source_hit"), 2);

    auto names = FieldVisitor::Names();
    source->VisitFields(names);
    // Fixes the field names and their order. Scenes refer to these names, so renaming one breaks
    // existing scene data.
    EXPECT_EQ(names.FieldNames(), (std::vector<std::string>{"_clip", "_volume", "_loop", "_playOnAwake"}));
}

TEST_F(AudioSourceTest, MissingClipIsNamedAndPlaysNothing) {
    // The scene still loads with its clip missing; the failure shows only in the log.
    ASSERT_TRUE(Load(R"({"type": "AudioSource", "_clip": "assets/sounds/io_none.wav"})"));
    EXPECT_TRUE(Log::Contains("AudioSource on 'Ball': sound \"assets/sounds/io_none.wav\" did not load"));
    auto* source = SceneManager::GetActiveScene()->RootObjects().front()->GetComponent<AudioSource>();
    source->Play();
    source->Play();
    int warnings = 0;
    for (const auto& e : Log::Entries()) warnings += e.message.find("has no clip to play") != std::string::npos;
    // Two Play calls give one warning, so a source played again and again does not flood the log.
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(SoundEvents(), 0);
}

TEST_F(AudioSourceTest, PausedSoundsWaitAndSoundsStartedMeanwhileWaitToo) {
    // Two seconds long, so the sound does not run out while the test is still checking it.
    const std::string longWav = test::WriteSilentWav("io_source_long.wav", 2.0);
    ASSERT_TRUE(Load(R"({"type": "AudioSource", "_clip": ")" + longWav + R"("})"));
    auto* source = SceneManager::GetActiveScene()->RootObjects().front()->GetComponent<AudioSource>();
    source->Play();
    AudioSystem::SetPaused(true);
    AudioSystem::SetPaused(true);  // no change, no event
    nlohmann::json state;
    source->DumpState(state);
    EXPECT_EQ(state["paused"], true);
    EXPECT_TRUE(source->IsPlaying()) << "held, not stopped";

    source->Play();  // started under the pause: waits as well
    EXPECT_TRUE(source->IsPlaying());
    // The event is sent when Play is called, even under a pause, so both calls count.
    EXPECT_EQ(SoundEvents("io_source_long"), 2);
    AudioSystem::SetPaused(false);
    // Starts from an empty object, so a "paused" key from the earlier dump cannot linger and fail
    // the check below.
    state = nlohmann::json::object();
    source->DumpState(state);
    EXPECT_FALSE(state.contains("paused"));
    std::vector<bool> changes;
    for (const auto& e : EventStream::Captured())
        if (e["kind"] == "sounds_paused") changes.push_back(e["paused"]);
    // The repeated SetPaused(true) left no event: only real changes are sent.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}
