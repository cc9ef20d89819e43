// The game's sounds at balanced levels with no clipping: each file's peak and
// loudness (the sources play them at full volume, so the files are the mix),
// and the busiest moment of real play, a bomb level won, mixed as the game
// plays it: every sound event at its frame and volume. scripts/sound_levels.py
// measures the same with sox.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/game/game_session.h"

namespace {

constexpr int kRate = 44100;

// A 16-bit mono file of assets/sounds as samples in -1..1 (empty when it is not one).
std::vector<float> ReadClip(const std::string& clip) {
    std::ifstream f(std::string(QUELLIX_SOURCE_DIR "/assets/sounds/") + clip + ".wav", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<float> out;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        uint32_t size = 0;
        std::memcpy(&size, &bytes[at + 4], 4);
        if (std::string(&bytes[at], 4) == "data") {
            for (size_t i = at + 8; i + 1 < at + 8 + size && i + 1 < bytes.size(); i += 2) {
                int16_t s = 0;
                std::memcpy(&s, &bytes[i], 2);
                out.push_back(static_cast<float>(s) / 32768.0f);
            }
            break;
        }
        at += 8 + size + (size & 1);
    }
    return out;
}

double Db(double amplitude) { return 20.0 * std::log10(std::max(amplitude, 1e-9)); }
double PeakDb(const std::vector<float>& s) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    return Db(peak);
}
double RmsDb(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += double(v) * v;
    return Db(std::sqrt(sum / std::max<size_t>(1, s.size())));
}

}  // namespace

TEST(SoundLevelsTest, EverySoundSitsInItsBandWithHeadroom) {
    struct Band {
        const char* what;
        double low, high;  // RMS level of the whole file, dB below full scale
        std::vector<const char*> clips;
    };
    const Band bands[] = {
        {"the interface, under everything", -30, -24, {"button", "transition"}},
        {"play: the throw, knocks, glass, vortex", -25, -19, {"launch", "knock", "vortex", "glass"}},
        {"the big moments", -22, -16, {"first_hit", "win", "lose", "explosion"}},
    };
    for (const Band& band : bands)
        for (const char* clip : band.clips) {
            SCOPED_TRACE(std::string(band.what) + ": " + clip);
            const std::vector<float> samples = ReadClip(clip);
            ASSERT_GT(samples.size(), size_t(kRate / 50)) << "a 16-bit mono file of some length";
            EXPECT_LE(PeakDb(samples), -6.5) << "headroom for the sounds it plays with";
            EXPECT_GE(RmsDb(samples), band.low);
            EXPECT_LE(RmsDb(samples), band.high);
        }
}

// Level 11 brings the bomb: the ball's hit, the blast and the first knocks come in one frame.
TEST(SoundLevelsTest, TheBusiestMomentOfRealPlayMixesBelowFullScale) {
    if (!test::GameSession::Available()) GTEST_SKIP() << "built without the game program";
    test::GameSession session;
    ASSERT_TRUE(session.StartAtLevel(10));
    const test::GameEvents events = session.PlayScript(R"([{"at": 6.5, "tap": [0.55, 0.53125]}])", 14.0);
    std::set<std::string> played;
    std::map<std::string, std::vector<float>> clips;
    std::vector<float> mix;
    for (const auto& e : events.OfKind("sound")) {
        const std::string clip = e.value("clip", "");
        played.insert(clip);
        if (!clips.count(clip)) clips[clip] = ReadClip(clip);
        const size_t start = static_cast<size_t>(e.value("frame", 0)) * kRate / 60;
        const float volume = e.value("volume", 1.0f);
        const std::vector<float>& s = clips[clip];
        if (mix.size() < start + s.size()) mix.resize(start + s.size(), 0.0f);
        for (size_t i = 0; i < s.size(); ++i) mix[start + i] += volume * s[i];
    }
    EXPECT_EQ(played, (std::set<std::string>{"transition", "launch", "first_hit", "explosion", "knock", "win"}))
        << "each event with its own sound";
    EXPECT_LE(PeakDb(mix), -1.0) << "clear of clipping";
}
