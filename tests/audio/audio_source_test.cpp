#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/audio/audio_source.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/field_visitor.h"
#include "tests/support/engine_fixture.h"

using namespace platform;

namespace {
// A mono 16-bit WAV of silence, one second long.
std::string WriteWav(const std::string& name) {
    std::string path = ::testing::TempDir() + name;
    const std::uint32_t rate = 22050, bytes = rate * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    u32(36 + bytes);
    out << "WAVEfmt ";
    u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    out << "data";
    u32(bytes);
    std::string silence(bytes, '\0');
    out.write(silence.data(), bytes);
    return path;
}

int SoundEvents(const std::string& clip = "") {
    int n = 0;
    for (const auto& e : EventStream::Captured()) n += e["kind"] == "sound" && (clip.empty() || e["clip"] == clip);
    return n;
}

class AudioSourceTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        RegisterAudio();
        EventStream::SetCapture(true);
        wav = WriteWav("io_source_hit.wav");
    }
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
    EXPECT_EQ(SoundEvents("io_source_hit"), 2);

    auto names = FieldVisitor::Names();
    source->VisitFields(names);
    EXPECT_EQ(names.FieldNames(), (std::vector<std::string>{"_clip", "_volume", "_loop", "_playOnAwake"}));
}

TEST_F(AudioSourceTest, MissingClipIsNamedAndPlaysNothing) {
    ASSERT_TRUE(Load(R"({"type": "AudioSource", "_clip": "assets/sounds/io_none.wav"})"));
    EXPECT_TRUE(Log::Contains("AudioSource on 'Ball': sound \"assets/sounds/io_none.wav\" did not load"));
    auto* source = SceneManager::GetActiveScene()->RootObjects().front()->GetComponent<AudioSource>();
    source->Play();
    source->Play();
    int warnings = 0;
    for (const auto& e : Log::Entries()) warnings += e.message.find("has no clip to play") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(SoundEvents(), 0);
}
