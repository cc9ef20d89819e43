/*
 * Plays clips through voices on SDL's dummy driver, so the checks need no sound device. A WAV
 * written to disk is loaded as a clip, handed to a voice and played, and the outcome is read back
 * from the voice, the captured event stream and the log. These records and the audio system are
 * shared by the whole process, so the fixture empties the records before each test, and the test
 * that breaks the driver has to put it back.
 */
#include <gtest/gtest.h>

#include "tests/support/wav_fixture.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/audio_voice.h"
#include "platform/core/event_stream.h"
#include "platform/core/log.h"

using namespace platform;

namespace {
std::string WriteWav(const std::string& name, double seconds) { return test::WriteSilentWav(name, seconds); }

// Gives the clip names of captured "sound" events in the order they were sent; events of other
// kinds are skipped.
std::vector<std::string> SoundEvents() {
    std::vector<std::string> clips;
    for (const auto& e : EventStream::Captured())
        if (e["kind"] == "sound") clips.push_back(e["clip"]);
    return clips;
}
}  // namespace

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument 0 keeps a driver that the environment has already chosen.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        Log::SetEchoToStderr(false);
        // Tests search the log by substring, so a message left from an earlier test could satisfy
        // them.
        Log::Clear();
        EventStream::SetCapture(true);
        EventStream::ClearCaptured();
    }
    void TearDown() override {
        EventStream::SetCapture(false);
        EventStream::ClearCaptured();
        Log::SetEchoToStderr(true);
    }
};

TEST_F(AudioTest, ClipsLoadOnceAndVoicesPlayStopAndReport) {
    ASSERT_TRUE(AudioSystem::Init()) << "the dummy driver needs no sound device";
    auto clip = AudioClip::Load(WriteWav("io_hit.wav", 2.0));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "io_hit");
    EXPECT_NEAR(clip->Seconds(), 2.0, 0.01);
    // A second load of the same path must return the same shared clip.
    EXPECT_EQ(AudioClip::Load(clip->Path()), clip);

    AudioVoice voice;
    voice.SetClip(clip);
    voice.SetVolume(3.0f);
    EXPECT_FLOAT_EQ(voice.Volume(), 1.0f);
    voice.Play();
    EXPECT_TRUE(voice.IsPlaying());
    voice.Play();  // restarts, still one sound
    EXPECT_TRUE(voice.IsPlaying());
    voice.Stop();
    EXPECT_FALSE(voice.IsPlaying());
    // Each Play sends an event, the restart included; Stop sends none.
    EXPECT_EQ(SoundEvents(), (std::vector<std::string>{"io_hit", "io_hit"}));
}

TEST_F(AudioTest, ManyVoicesGetChannelsOfTheirOwn) {
    ASSERT_TRUE(AudioSystem::Init());
    auto clip = AudioClip::Load(WriteWav("io_many.wav", 2.0));
    ASSERT_TRUE(clip);
    std::vector<std::unique_ptr<AudioVoice>> voices(40);
    for (auto& v : voices) {
        v = std::make_unique<AudioVoice>();
        v->SetClip(clip);
        v->Play();
    }
    for (auto& v : voices) EXPECT_TRUE(v->IsPlaying());
    EXPECT_GE(AudioSystem::ChannelCount(), 40);
    voices[0]->Stop();
    EXPECT_TRUE(voices[1]->IsPlaying());  // stopping one leaves the others
}

TEST_F(AudioTest, BadFilesAreRefusedByName) {
    std::string garbage = ::testing::TempDir() + "io_garbage.wav";
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // reads it.
    std::ofstream(garbage) << "not a sound";
    EXPECT_FALSE(AudioClip::Load(garbage));
    EXPECT_TRUE(Log::Contains("io_garbage.wav cannot be decoded"));
    EXPECT_FALSE(AudioClip::Load("/no/such/io_missing.ogg"));
    EXPECT_TRUE(Log::Contains("/no/such/io_missing.ogg cannot be opened"));

    AudioVoice voice;
    voice.Play();
    EXPECT_TRUE(Log::Contains("no clip"));
    EXPECT_TRUE(SoundEvents().empty());
}

TEST_F(AudioTest, WithoutASoundDeviceEverythingPlaysSilently) {
    // Earlier tests leave the system running, and SDL reads the driver variable when it starts.
    AudioSystem::Shutdown();
    // Copied into a string because setenv may invalidate the pointer that getenv returns.
    std::string saved = getenv("SDL_AUDIODRIVER") ? getenv("SDL_AUDIODRIVER") : "";
    setenv("SDL_AUDIODRIVER", "io_no_such_driver", 1);
    EXPECT_FALSE(AudioSystem::Init());
    EXPECT_TRUE(AudioSystem::IsSilent());
    EXPECT_FALSE(AudioSystem::Init());
    auto clip = AudioClip::Load(WriteWav("io_silent.wav", 0.5));
    ASSERT_TRUE(clip);
    AudioVoice once, loop;
    once.SetClip(clip);
    loop.SetClip(clip);
    loop.SetLoop(true);
    once.Play();
    loop.Play();
    // In silence a one-shot voice is over at once, while a looping one counts as playing until
    // Stop.
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_TRUE(loop.IsPlaying());
    loop.Stop();
    EXPECT_FALSE(loop.IsPlaying());
    EXPECT_EQ(SoundEvents().size(), 2u);
    int warnings = 0;
    // The comparison adds 1 for a matching entry and 0 otherwise; two failed Init calls must give
    // one warning.
    for (const auto& e : Log::Entries()) warnings += e.message.find("Sound is off") != std::string::npos;
    EXPECT_EQ(warnings, 1);

    AudioSystem::Shutdown();
    // SetUp does not overwrite the variable, so a bad name left here would reach later tests.
    setenv("SDL_AUDIODRIVER", saved.empty() ? "dummy" : saved.c_str(), 1);
}

TEST_F(AudioTest, PreloadDecodesEveryClipOfAFolderOnceAndKeepsItForLaterLoads) {
    ASSERT_TRUE(AudioSystem::Init());
    const std::string folder = ::testing::TempDir() + "preload_sounds";
    std::filesystem::create_directories(folder);
    for (const char* name : {"a.wav", "b.wav"})
        std::filesystem::copy_file(WriteWav(name, 0.5), folder + "/" + name,
                                   std::filesystem::copy_options::overwrite_existing);
    std::ofstream(folder + "/notes.txt") << "not a sound";
    EXPECT_EQ(AudioClip::Preload(folder), 2);
    auto clip = AudioClip::Load(folder + "/a.wav");
    ASSERT_TRUE(clip);
    // One owner is the preload store and the other is this variable; releasing the store leaves 1.
    EXPECT_EQ(clip.use_count(), 2) << "the preloaded clip, not a new decode";
    AudioClip::ReleasePreloaded();
    EXPECT_EQ(clip.use_count(), 1);
    std::filesystem::remove_all(folder);
}
