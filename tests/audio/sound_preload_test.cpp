/*
 * Checks that a folder's sounds are decoded a little at a time from an end-of-frame hook, by
 * running that stage by hand and reading the waiting count after it. Clip sharing is read from
 * shared_ptr use counts, so an extra holder of a clip would change the numbers. The fixture needs
 * the audio system up before a clip is loaded and clears the hooks before shutting it down.
 */
#include <gtest/gtest.h>

#include "tests/support/wav_fixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/app/frame_hooks.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/sound_preload.h"
#include "platform/core/log.h"

using namespace platform;

namespace {
void EndFrame() { FrameHooks::Run(FrameStage::EndOfFrame); }
}  // namespace

class SoundPreloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The 0 keeps a driver already set in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        Log::SetEchoToStderr(false);
        // The process id keeps test processes running side by side out of each other's folder.
        folder = ::testing::TempDir() + "frame_sounds-" + std::to_string(::getpid());
        std::filesystem::create_directories(folder);
        for (const char* name : {"a.wav", "b.wav", "c.wav"})
            std::filesystem::copy_file(test::WriteSilentWav(name, 0.2), folder + "/" + name,
                                       std::filesystem::copy_options::overwrite_existing);
        // A fourth file that must not be queued: the count below is 3.
        std::ofstream(folder + "/notes.txt") << "not a sound";
        ASSERT_TRUE(AudioSystem::Init());
    }
    void TearDown() override {
        FrameHooks::Clear();
        AudioSystem::Shutdown();
        std::filesystem::remove_all(folder);
        Log::SetEchoToStderr(true);
    }
    std::string folder;
};

// The first frame decodes nothing; then one clip a frame. A clip wanted
// before its turn is decoded at once, and its turn keeps that same clip.
TEST_F(SoundPreloadTest, DecodesOneClipAFrameAfterTheFirstAndAnEarlyLoadIsNotDecodedTwice) {
    PreloadSoundsInFrames(folder);
    EXPECT_EQ(SoundsWaitingToPreload(), 3);
    EndFrame();
    EXPECT_EQ(SoundsWaitingToPreload(), 3) << "the first frame is left alone";

    auto wanted = AudioClip::Load(folder + "/c.wav");
    ASSERT_TRUE(wanted) << "a clip wanted early is decoded when it is wanted";

    EndFrame();
    EXPECT_EQ(SoundsWaitingToPreload(), 2);
    // Two owners: the pointer Load returns here and the one kept by the preload.
    EXPECT_EQ(AudioClip::Load(folder + "/a.wav").use_count(), 2) << "a is kept after its turn";
    EndFrame();
    EndFrame();
    EXPECT_EQ(SoundsWaitingToPreload(), 0);
    EXPECT_EQ(wanted.use_count(), 2) << "c's turn kept the clip already decoded";
    EXPECT_EQ(AudioClip::Load(folder + "/c.wav"), wanted);
    EXPECT_FALSE(FrameHooks::Contains(FrameStage::EndOfFrame, {nullptr, "sound preload"})) << "done: the hook is gone";
}
