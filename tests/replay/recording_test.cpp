// Session recordings replay to their hash whatever the run was made with,
// and a recording with a value no run can write is refused naming the field.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/storage/temp_dir.h"
#include "tests/support/run_quellix.h"

namespace {

using nlohmann::json;

// The fixture path starts from QUELLIX_SOURCE_DIR, so the tests don't depend on the working
// directory.
std::string Fixture(const std::string& name) { return std::string(QUELLIX_SOURCE_DIR) + "/tests/fixtures/levels/" + name; }

json ReadJson(const std::string& path) {
    std::ifstream in(path);
    // Parsing runs with exceptions off: a missing or broken file gives a discarded value instead
    // of a throw, so callers check what they get, as with is_object() or the length of the hash.
    return json::parse(in, nullptr, false);
}

// Records `args` in a fresh data folder; returns the recording's path.
std::string Record(const platform::testing::TempDir& dir, const std::string& args, std::string* out = nullptr) {
    // Both the data folder and the recording sit inside `dir`, so the returned path is good only
    // while the caller keeps that TempDir alive.
    const std::string data = dir.Path() + "/data", recording = dir.Path() + "/session.json";
    std::filesystem::create_directories(data);
    // `args` is pasted in as plain command text, so one string may carry several options or none.
    const std::string printed =
        test::RunQuellix("play --headless --seconds 8 --data-dir " + data + " " + args + " --record " + recording);
    if (out) *out = printed;
    return recording;
}

// Each case is recorded and then replayed from its file alone, and the replay must print the hash
// stored in the recording.
TEST(RecordingTest, EveryKindOfRunReplaysToItsHash) {
    platform::testing::TempDir scripts;
    // Focus lost and back while the level shows, then the losing tap.
    const std::string focus = scripts.Path() + "/focus.json";
    // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
    // closed before the game is started to read it. Its last event, the tap at 4.0, falls well
    // inside the 8 seconds that Record asks for.
    std::ofstream(focus) << R"([{"at": 1.0, "app": "focus_lost"}, {"at": 2.0, "app": "focus_gained"},
                                {"at": 2.5, "app": "background"}, {"at": 3.0, "app": "foreground"},
                                {"at": 4.0, "tap": [0.5, 0.27]}])";
    const std::string lose = Fixture("lose_level_0.json");
    const std::string cases[] = {
        "--input " + lose,                       // plain: the tap lands on the start panel
        "--skip-start",
        "--skip-start --input " + focus,
        "--skip-start --input " + lose + " --ads finished",
        "--skip-start --input " + lose + " --ads skipped",
        "--skip-start --input " + lose + " --ads failed",
        "--skip-start --lang en",
        "--skip-start --lang fr",
    };
    for (const std::string& args : cases) {
        // A new folder for each case keeps the data saved by one run from reaching the next.
        platform::testing::TempDir dir;
        std::string recorded;
        const std::string recording = Record(dir, args, &recorded);
        SCOPED_TRACE(args + "\n" + recorded);
        // The recording run has to end well first; otherwise a failure below would say nothing
        // about replaying.
        ASSERT_NE(recorded.find("exit 0"), std::string::npos);
        const std::string hash = ReadJson(recording).value("hash", "");
        // A recording without a hash reads as an empty string and stops here. Going on would
        // weaken the check below, since "state hash " with nothing after it matches whatever hash
        // the replay prints.
        ASSERT_EQ(hash.size(), 16u);
        // None of the case's options are repeated here, so the input, the ad result and the
        // language have to come out of the recording.
        const std::string replayed = test::RunQuellix("play --replay " + recording);
        EXPECT_NE(replayed.find("state hash " + hash), std::string::npos) << replayed;
        EXPECT_NE(replayed.find("exit 0"), std::string::npos) << replayed;
    }
}

// One good recording is made, and each case then damages a single value in it. The files stay
// well-formed JSON, so the refusal has to come from checking the values and not from the parser.
TEST(RecordingTest, AValueNoRunCanWriteIsRefusedNamingTheField) {
    platform::testing::TempDir dir;
    const std::string good = Record(dir, "--skip-start --input " + Fixture("lose_level_0.json"));
    const json original = ReadJson(good);
    ASSERT_TRUE(original.is_object());
    struct Case {
        const char* field;  // named in the message
        // A JSON pointer reaches into nested objects and arrays alike: "/settings/size/0" is the
        // first element of the size array.
        json::json_pointer at;
        json value;
    };
    // Several values are picked for where they stop fitting: 1099511627776 is 2^40, too big for 32
    // bits; 9223372036854775807 is the largest signed 64-bit number, so adding any elapsed time
    // overflows; 1e300 fits a double but not a float. The "/inputs/0" cases need a recording that
    // holds an input, hence the fixture above.
    const Case cases[] = {
        {"frames", json::json_pointer("/frames"), 1000000000000},
        {"frames", json::json_pointer("/frames"), -1},
        {"settings.dt", json::json_pointer("/settings/dt"), 0},
        {"settings.ads", json::json_pointer("/settings/ads"), "sometimes"},
        {"settings.lang", json::json_pointer("/settings/lang"), std::string(10240, 'x')},
        {"settings.store.LEVEL", json::json_pointer("/settings/store/LEVEL"), 1099511627776},
        {"settings.store.LEVEL", json::json_pointer("/settings/store/LEVEL"), -7},
        {"settings.clockStartMs", json::json_pointer("/settings/clockStartMs"), 9223372036854775807},
        {"settings.size", json::json_pointer("/settings/size/0"), 0},
        {"deltas[3]", json::json_pointer("/deltas/3"), 1e300},
        {"inputs[0].kind", json::json_pointer("/inputs/0/kind"), 9},
        {"inputs[0].xy", json::json_pointer("/inputs/0/xy/0"), 1e30},
    };
    const std::string bad = dir.Path() + "/bad.json";
    for (const Case& c : cases) {
        // Starting again from the original leaves one fault in each file, so the field named in
        // the message can be no other.
        json file = original;
        file[c.at] = c.value;
        std::ofstream(bad) << file.dump();
        const std::string out = test::RunQuellix("play --replay " + bad);
        // The value is cut to 30 characters, or the 10240-letter language would flood the failure
        // output.
        SCOPED_TRACE(c.at.to_string() + " = " + c.value.dump().substr(0, 30) + "\n" + out);
        EXPECT_NE(out.find("exit 1"), std::string::npos);
        // The text on both sides pins the whole field name: "frames" has to appear as ": frames:
        // expected", so a longer path that ends in the same word does not count.
        EXPECT_NE(out.find(std::string(": ") + c.field + ": expected"), std::string::npos);
        // In a build with sanitizers their reports carry this word, so a bad value that got as far
        // as an overflow or a bad access shows up here even if the run also printed its refusal.
        EXPECT_EQ(out.find("Sanitizer"), std::string::npos);
    }
}

TEST(RecordingTest, AFolderOrAPipeIsRefusedUnread) {
    platform::testing::TempDir dir;
    const std::string fifo = dir.Path() + "/pipe.json";
    // Nothing ever writes to this pipe, and a plain open for reading would block until someone
    // did. A program that opened it would hang the test, so the path has to be refused by its
    // kind.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {dir.Path(), fifo}) {
        const std::string out = test::RunQuellix("play --replay " + path);
        EXPECT_NE(out.find("--replay " + path + ": cannot read it"), std::string::npos) << out;
        EXPECT_NE(out.find("exit 1"), std::string::npos) << out;
    }
}

}  // namespace
